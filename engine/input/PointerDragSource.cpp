/*
 * Follows one pointer from press to release and reports its offset from the press point as the
 * stick. PointerDown claims the pointer, and moves and releases with another id are ignored.
 */
#include "engine/input/PointerDragSource.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

PointerDragSource::PointerDragSource(float maxRadiusPixels) : maxRadius_(maxRadiusPixels) {
    // The negated test also catches NaN, which would pass a plain "<= 0".
    if (!(maxRadius_ > 0)) {
        Log::Warning("Joystick radius " + std::to_string(maxRadiusPixels) + " is not positive; using " +
                     std::to_string(kDefaultRadius));
        maxRadius_ = kDefaultRadius;
    }
}

bool PointerDragSource::PointerDown(int pointerId, Vector2 position) {
    // Returning false lets the input system offer the pointer to the next listener.
    if (dragging_) return false;
    dragging_ = true;
    pointerId_ = pointerId;
    center_ = position;
    position_ = position;
    return true;
}

void PointerDragSource::PointerMove(int pointerId, Vector2 position) {
    if (dragging_ && pointerId == pointerId_) position_ = position;
}

void PointerDragSource::PointerUp(int pointerId, Vector2 position) {
    if (dragging_ && pointerId == pointerId_) dragging_ = false;
}

Vector2 PointerDragSource::Direction() const {
    if (!dragging_) return {};
    // With radius 150, a pointer 75 pixels right of the centre gives (0.5, 0).
    return ((position_ - center_) / maxRadius_).ClampedTo(1);
}

JoystickState PointerDragSource::Read(double) {
    return {Direction(), dragging_};
}

}  // namespace engine
