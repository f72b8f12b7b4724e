/*
 * Plays queued steps against the time passed to Read. Append admits only steps of finite, positive
 * length; Read starts the clock, drops the steps that have ended and reports the front one.
 */
#include "engine/input/ScriptSource.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace engine {

void ScriptSource::Append(JoystickScriptStep step) {
    if (!(step.duration >= 0) || std::isinf(step.duration)) {
        Log::Warning("Joystick script step of " + std::to_string(step.duration) + " seconds refused");
        return;
    }
    if (step.duration == 0) return;
    // A released step loses its direction here, so Read can return the step as it is.
    step.direction = step.pressed ? step.direction.ClampedTo(1) : Vector2{};
    steps_.push_back(step);
}

void ScriptSource::Clear() {
    steps_.clear();
    running_ = false;
}

JoystickState ScriptSource::Read(double time) {
    if (steps_.empty()) return {};
    if (!running_) {
        running_ = true;
        stepStart_ = time;
    }
    // A nanosecond of slack keeps sums of decimal durations (0.1 + 0.1 + 0.1) from ending late.
    while (!steps_.empty() && time >= stepStart_ + steps_.front().duration - 1e-9) {
        // Advancing by the duration, not to the read time, lets one late read pass several steps.
        // With steps of 0.5 and 0.3 started at 10, a read at 10.6 is 0.1 into the second.
        stepStart_ += steps_.front().duration;
        if (repeat_) steps_.push_back(steps_.front());  // every step lasts a while: no endless loop
        steps_.pop_front();
    }
    if (steps_.empty()) {
        running_ = false;
        return {};
    }
    return {steps_.front().direction, steps_.front().pressed};
}

}  // namespace engine
