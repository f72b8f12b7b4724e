#pragma once
#include <memory>

#include "core/registry/ISingleComponent.h"
#include "game/customers/NpcManagerConfig.h"

namespace magicshop {

// What the customer capacity upgrade needs of the customer manager. The manager registers itself
// under this type too (next to its own), so that the upgrade finds it in the registry.
class IUpgradableNpcManager : public ISingleComponent {
public:
    // Replaces the whole customer configuration; the manager keeps the shared record.
    virtual void SetConfig(std::shared_ptr<NpcManagerConfig> config) = 0;
};

}  // namespace magicshop
