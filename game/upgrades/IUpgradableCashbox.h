#pragma once
#include <memory>

#include "core/registry/ISingleComponent.h"
#include "game/upgrades/ItemCostUpgradeLvlData.h"

namespace magicshop {

// What the item cost upgrade needs of the cashbox. The cashbox registers itself under this type
// too (next to its own), so that the upgrade finds it in the registry.
class IUpgradableCashbox : public ISingleComponent {
public:
    // Replaces the price table by `resourcesPrice` itself: the cashbox keeps the shared table, so
    // later changes of the level record's table are seen by it.
    virtual void SetResourcesPrice(std::shared_ptr<ResourcesPriceTable> resourcesPrice) = 0;
};

}  // namespace magicshop
