#pragma once
#include "engine/math/Vector2.h"

namespace engine {

class Scene;
class GameObject;
class Button;
class ScrollRect;

// What a screen point hits on the screen interface.
struct UiHit {
    // The top-most element that catches pointers there (an image or text marked as a raycast
    // target, or a button); null when the point is on no such element.
    GameObject* object = nullptr;
    // The button that element belongs to (itself or its nearest parent with an enabled button),
    // if any. A hit without a button still keeps the pointer from the world (the joystick).
    Button* button = nullptr;
    // The scroll view it lies in (itself or its nearest parent with an enabled ScrollRect), if any.
    ScrollRect* scroll = nullptr;
    explicit operator bool() const { return object != nullptr; }
};

// Hit tests the screen-space canvases of a scene, top-most first: the highest sorting order, and
// within a canvas the element drawn last. World-space canvases are not hit tested; the parts of a
// scroll view's rows outside the view are not hit. Rotations of
// elements are ignored: the hit area is the element's screen rectangle.
class UiRaycaster {
public:
    static UiHit Raycast(const Scene& scene, Vector2 screenPoint);
};

}  // namespace engine
