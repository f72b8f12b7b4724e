#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class InputSystem;
}

namespace magicshop::app {

// Taps of a joystick script: a step with a "tap" presses a pointer at that point of the screen
// (fractions of its width and height from the lower left) for the step's duration, then lifts
// it, so scripted runs can press the interface's buttons as a finger would:
//   {"duration": 0.2, "pressed": false, "tap": {"x": 0.8, "y": 0.9}}
// With "to" beside "x" and "y" the finger slides from the first point to that one over the step
// and is lifted there: a swipe, as a finger scrolls a list:
//   {"duration": 0.5, "pressed": false, "tap": {"x": 0.5, "y": 0.3, "to": {"x": 0.5, "y": 0.8}}}
// The step's stick settings apply as usual; a tap is best combined with a released stick.
class ScriptedTaps {
public:
    struct Tap {
        double start = 0;
        double duration = 0;
        engine::Vector2 point;  // fractions of the screen
        engine::Vector2 to;     // where it is lifted (the same point for a tap)
    };

    // The taps of a script's text (steps without "tap" only take their time). False with a reason
    // when a tap is malformed; the rest of the script is checked by JoystickScript.
    static bool Parse(const std::string& text, std::vector<Tap>& taps, std::string& error);

    explicit ScriptedTaps(std::vector<Tap> taps = {}) : taps_(std::move(taps)) {}

    // At game time `now`: presses the taps that have begun and lifts those that have ended,
    // through the input system (screen size from engine::Screen).
    void Update(double now, engine::InputSystem& input);

    static constexpr int kPointerId = 900;

private:
    std::vector<Tap> taps_;
    size_t next_ = 0;
    bool down_ = false;
};

}  // namespace magicshop::app
