#pragma once
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// One level of the player's carrying capacity.
struct PlayerCapacityLvlData {
    int upgradeCost = 0;
    // Items the backpack holds.
    int capacity = 0;

    void Fields(engine::FieldVisitor& visitor) {
        engine::Visit(visitor, "upgradeCost", upgradeCost);
        engine::Visit(visitor, "capacity", capacity);
    }
};

}  // namespace magicshop
