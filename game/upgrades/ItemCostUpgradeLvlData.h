#pragma once
#include <memory>

#include "core/collections/SerializedDictionary.h"
#include "engine/serialization/FieldVisitor.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// Coins per item of each kind.
using ResourcesPriceTable = SerializedDictionary<ResourceType, int>;

// One level of item prices.
struct ItemCostUpgradeLvlData {
    // The price table of this level. The cashbox is given this very table, not a copy, so a change
    // made to it later is seen there.
    std::shared_ptr<ResourcesPriceTable> resourcesPrice;
    int upgradeCost = 0;

    void Fields(engine::FieldVisitor& visitor) {
        engine::Visit(visitor, "resourcesPrice", resourcesPrice);
        engine::Visit(visitor, "upgradeCost", upgradeCost);
    }
};

}  // namespace magicshop
