#pragma once
#include <array>

#include "engine/input/JoystickSource.h"
#include "engine/input/KeyListener.h"

namespace engine {

// The joystick from the keyboard: W and the up arrow push it up, S and the down arrow down, A and
// the left arrow left, D and the right arrow right. Held keys add up and the sum is normalised,
// so a diagonal has length 1 like a straight push; opposite keys cancel. The stick is pressed
// while any of these keys is held, also when they cancel out.
class KeyboardSource final : public JoystickSource, public KeyListener {
public:
    void KeyDown(Key key) override;
    void KeyUp(Key key) override;
    // Lets go of every key (the window lost focus and will not report the releases).
    void ReleaseAll() { held_.fill(false); }

    JoystickState Read(double time) override;

private:
    std::array<bool, 8> held_{};
};

}  // namespace engine
