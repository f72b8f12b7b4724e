#pragma once
#include "engine/input/JoystickSource.h"
#include "engine/input/PointerListener.h"

namespace engine {

// The joystick as a pointer drag, the way a floating on-screen stick works: the stick's centre
// is where the pointer went down, and the direction is the pointer's offset from there divided
// by the largest radius, shortened to length 1 beyond it. Screen y goes up, so dragging towards
// the top of the screen points the stick up. One pointer at a time drives it; others pressed
// meanwhile are not taken.
class PointerDragSource final : public JoystickSource, public PointerListener {
public:
    // A radius of zero or less is refused (warning) and replaced by the default.
    explicit PointerDragSource(float maxRadiusPixels = kDefaultRadius);

    static constexpr float kDefaultRadius = 150;

    bool PointerDown(int pointerId, Vector2 position) override;
    void PointerMove(int pointerId, Vector2 position) override;
    void PointerUp(int pointerId, Vector2 position) override;
    // Drops the pointer as if it were lifted (the window lost focus, the app was paused).
    void Cancel() { dragging_ = false; }

    JoystickState Read(double time) override;

    float MaxRadius() const { return maxRadius_; }
    bool IsDragging() const { return dragging_; }
    // For drawing the stick: its centre and where the knob is, in screen pixels.
    Vector2 Center() const { return center_; }
    Vector2 Knob() const { return center_ + Direction() * maxRadius_; }

private:
    Vector2 Direction() const;

    float maxRadius_;
    bool dragging_ = false;
    int pointerId_ = 0;
    Vector2 center_;
    Vector2 position_;
};

}  // namespace engine
