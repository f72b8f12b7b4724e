#pragma once
#include <memory>

#include "engine/serialization/FieldVisitor.h"
#include "game/customers/NpcManagerConfig.h"

namespace magicshop {

// One level of customer traffic: the whole customer configuration of that level.
struct NpcCapacityLvlData {
    int upgradeCost = 0;
    // Shared with the customer manager once the level is applied.
    std::shared_ptr<NpcManagerConfig> attachedConfig;

    void Fields(engine::FieldVisitor& visitor) {
        engine::Visit(visitor, "upgradeCost", upgradeCost);
        engine::Visit(visitor, "attachedConfig", attachedConfig);
    }
};

}  // namespace magicshop
