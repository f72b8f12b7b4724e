#pragma once
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// One level of a fireplace.
struct FireplaceLvlData {
    // Seconds to produce one item; greater than 0.
    float generatingDuration = 0;
    // Items the fireplace's storage holds.
    int capacity = 0;
    int upgradeCost = 0;

    void Fields(engine::FieldVisitor& visitor) {
        engine::Visit(visitor, "generatingDuration", generatingDuration);
        engine::Visit(visitor, "capacity", capacity);
        engine::Visit(visitor, "upgradeCost", upgradeCost);
    }
};

}  // namespace magicshop
