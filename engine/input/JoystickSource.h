#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// What the on-screen joystick shows at one moment: a direction of length at most 1 (zero when
// released) and whether it is pressed.
struct JoystickState {
    Vector2 direction;
    bool pressed = false;
    bool operator==(const JoystickState&) const = default;
};

// Something that moves the joystick: a dragged pointer, the keyboard, a script.
class JoystickSource {
public:
    virtual ~JoystickSource() = default;
    // The state at `time` (seconds of scaled game time of the joystick's scene).
    virtual JoystickState Read(double time) = 0;
};

}  // namespace engine
