#pragma once
#include <array>
#include <functional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scene;
class GameObject;
class Canvas;
class Text;
class Image;
class Button;
class ScrollRect;

// One element of a canvas as the drawer and the hit test see it, with everything resolved.
struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    int depth = 0;             // 0 for the canvas the walk started at
    int order = 0;             // drawing order within the walk: later is on top

    Rect localRect;      // relative to the element's pivot, in its own units
    UiMapping toCanvas;  // from its own units into canvas units
    Rect canvasRect;     // in canvas units, origin at the canvas's lower-left corner
    Rect screenRect;     // pixels on a screen-space canvas; the canvas rectangle on a world one
    Vector2 pivot;       // the pivot, where screenRect's coordinates are
    float rotationDegrees =
        0;  // the z rotations of the element and its parents below the canvas, anticlockwise
    // Lower left, upper left, upper right, lower right: screen pixels (z = 0) or world points.
    std::array<Vector3, 4> worldCorners{};

    // The element's parts, when it has them and they are enabled.
    Text* text = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    ScrollRect* scroll = nullptr;

    // Inside a scroll view only the part within `clip` (screenRect's coordinates: the
    // rectangles of the scroll views around it, intersected) is shown and hit.
    bool clipped = false;
    Rect clip;
    // Whether the element shows anything at all, and whether `point` (screenRect's
    // coordinates) is on its shown part.
    bool Visible() const;
    bool Shows(Vector2 point) const { return screenRect.Contains(point) && (!clipped || clip.Contains(point)); }
};

// Walks a canvas's elements in drawing order: each element before its children, children in
// sibling order. Given a nested canvas, it walks that canvas's part of its root canvas. Inactive objects and
// objects without a RectTransform are skipped with their subtrees. `visit` returns false to skip the children
// of the element it was given.
class CanvasWalker {
public:
    static void Walk(Canvas& root, const std::function<bool(const UiNode&)>& visit);
    // Every enabled root canvas of the scene, lowest sorting order first.
    static void WalkScene(const Scene& scene, const std::function<bool(const UiNode&)>& visit);
};

}  // namespace engine
