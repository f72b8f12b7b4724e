#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace magicshop {

struct Vector3Extension {
    // The vector turned by a unit quaternion (joystick input becomes a world direction this way).
    static engine::Vector3 Rotate(engine::Vector3 vector, engine::Quaternion rotation) {
        return rotation * vector;
    }
};

}  // namespace magicshop
