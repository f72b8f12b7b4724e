#include "engine/input/Joystick.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void Joystick::AddSource(std::shared_ptr<JoystickSource> source) {
    if (source) sources_.push_back(std::move(source));
}

void Joystick::RemoveSource(const JoystickSource* source) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                  [source](const auto& s) { return s.get() == source; }),
                   sources_.end());
}

JoystickState Joystick::State() const {
    // Every source is read, also after a pressed one, so that a script's clock runs from the
    // moment it was given steps, whoever drives the stick meanwhile.
    const double now = GetScene().GetTime().time;
    JoystickState state;
    for (const auto& source : sources_) {
        JoystickState s = source->Read(now);
        if (s.pressed && !state.pressed) state = {s.direction.ClampedTo(1), true};
    }
    return state;
}

}  // namespace engine
