#pragma once
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// One level of the player's movement.
struct PlayerSpeedLvlData {
    // Walking speed at full stick deflection, units per second.
    float speed = 0;
    // Turning speed, radians per second.
    float rotateSpeed = 0;
    // Speed factor of the walk animation.
    float speedMultiplier = 0;
    int upgradeCost = 0;

    void Fields(engine::FieldVisitor& visitor) {
        engine::Visit(visitor, "speed", speed);
        engine::Visit(visitor, "rotateSpeed", rotateSpeed);
        engine::Visit(visitor, "speedMultiplier", speedMultiplier);
        engine::Visit(visitor, "upgradeCost", upgradeCost);
    }
};

}  // namespace magicshop
