#pragma once
#include <string>

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// Timing and pictures of the joystick hand's loop. Times are in seconds; the offset is in the
// hand's parent's units (canvas units on a screen canvas). Sprites are resource paths.
struct AnimationData {
    float startDelay = 0;
    float switchAlfaTime = 0;
    float beforeStartTapDelay = 0;
    float afterStartTapDelay = 0;
    float afterMoveDelay = 0;
    float movementDuration = 0;
    float moveOffset = 0;
    std::string handDefaultSprite;
    std::string handTapSprite;

    void Fields(engine::FieldVisitor& visitor) {
        engine::Visit(visitor, "startDelay", startDelay);
        engine::Visit(visitor, "switchAlfaTime", switchAlfaTime);
        engine::Visit(visitor, "beforeStartTapDelay", beforeStartTapDelay);
        engine::Visit(visitor, "afterStartTapDelay", afterStartTapDelay);
        engine::Visit(visitor, "afterMoveDelay", afterMoveDelay);
        engine::Visit(visitor, "movementDuration", movementDuration);
        engine::Visit(visitor, "moveOffset", moveOffset);
        engine::Visit(visitor, "handDefaultSprite", handDefaultSprite);
        engine::Visit(visitor, "handTapSprite", handTapSprite);
    }
};

}  // namespace magicshop
