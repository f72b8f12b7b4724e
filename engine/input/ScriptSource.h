#pragma once
#include <deque>

#include "engine/input/JoystickSource.h"

namespace engine {

// One stretch of a joystick script: for `duration` seconds the stick is pressed or not and
// points in `direction` (shortened to length 1; ignored while released).
struct JoystickScriptStep {
    double duration = 0;
    Vector2 direction;
    bool pressed = true;
};

// The joystick driven by a timed list of steps, for tests and the autopilot. Steps run one after
// another in the order appended; the first starts at the first read after it was appended (when
// nothing else is running), each later one where the previous one ends, so timings do not drift
// with the frame rate. With no step left the stick is released. Times are the joystick's scene
// time (scaled game time).
class ScriptSource final : public JoystickSource {
public:
    // A duration below zero (or not a number) is refused (warning); a zero duration is skipped.
    void Append(JoystickScriptStep step);
    void Hold(Vector2 direction, double seconds) { Append({seconds, direction, true}); }
    // Pressed without moving the stick.
    void Press(double seconds) { Append({seconds, {}, true}); }
    void Release(double seconds) { Append({seconds, {}, false}); }
    void Clear();
    // When on, a finished step goes to the back of the list, so the script plays in a loop.
    void SetRepeat(bool repeat) { repeat_ = repeat; }

    // Steps not yet finished at the last read, the running one included.
    size_t RemainingSteps() const { return steps_.size(); }
    bool IsIdle() const { return steps_.empty(); }

    JoystickState Read(double time) override;

private:
    std::deque<JoystickScriptStep> steps_;
    bool running_ = false;
    bool repeat_ = false;
    double stepStart_ = 0;
};

}  // namespace engine
