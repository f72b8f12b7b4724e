#pragma once
#include <memory>
#include <vector>

#include "engine/input/JoystickSource.h"
#include "engine/scene/Component.h"

namespace engine {

// The on-screen joystick control the game reads: a direction of length at most 1 (zero when
// released) and whether it is pressed. The app (or a test, or the autopilot) plugs in the
// sources that move it; the first source that is pressed, in the order added, drives the stick.
// Reads are immediate: a source's state is asked for when the game reads, at the scene's
// current game time.
class Joystick final : public Component {
public:
    Joystick() { RequestFrameCalls(0); }

    void AddSource(std::shared_ptr<JoystickSource> source);
    void RemoveSource(const JoystickSource* source);
    size_t SourceCount() const { return sources_.size(); }

    JoystickState State() const;
    Vector2 Direction() const { return State().direction; }
    // True from the moment a source is pressed until it is released.
    bool isJoystickActive() const { return State().pressed; }

private:
    std::vector<std::shared_ptr<JoystickSource>> sources_;
};

}  // namespace engine
