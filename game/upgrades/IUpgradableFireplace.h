#pragma once
#include "core/registry/IComponents.h"
#include "game/upgrades/FireplaceLvlData.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// What a fireplace upgrade needs of a fireplace. Every fireplace registers itself under this type
// too (next to its own) when it is initialised, so that the upgrade of its kind finds it.
class IUpgradableFireplace : public IComponents {
public:
    // The kind the fireplace's generator produces.
    virtual const ResourceType& GeneratingType() const = 0;
    // Applies a level record (null when the level has none); false when it could not be applied.
    virtual bool TrySetLvl(const FireplaceLvlData* lvlData) = 0;
};

}  // namespace magicshop
