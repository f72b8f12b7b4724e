#pragma once

namespace magicshop {

// Something whose level can be raised: it is told its new level.
class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    virtual void Upgrade(int level) = 0;
};

}  // namespace magicshop
