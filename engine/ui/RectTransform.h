#pragma once
#include <array>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// A 2D mapping that scales each axis and then moves: out = offset + scale * in. UI elements are
// scaled and moved, never rotated, for layout and hit testing (a rotation only turns the picture).
struct UiMapping {
    Vector2 scale{1, 1};
    Vector2 offset{};

    Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Rect Apply(const Rect& r) const;
    // First `inner`, then this.
    UiMapping Then(const UiMapping& inner) const {
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
    }
};

// The rectangle of a screen-interface element, laid out inside its parent's rectangle.
//
// The parent's rectangle is cut at the anchors (fractions of its size: (0, 0) its lower-left
// corner, (1, 1) its upper-right one); the element's size is the size between the anchors plus
// sizeDelta, and its pivot (a fraction of its own size) sits at the same fraction between the
// anchors, moved by anchoredPosition. Equal anchors give an element of fixed size pinned to one
// point of the parent; anchors (0, 0) and (1, 1) with sizeDelta (0, 0) fill the parent.
//
// The object's Transform adds to that: its local position (x, y) moves the element in the
// parent's units (tweens move UI through it), its local scale (x, y) scales it around the pivot,
// and its z rotation turns the picture around the pivot when drawn. A parent with a
// VerticalLayoutGroup places its children itself, in place of their anchors.
//
// Units are canvas units: pixels divided by the canvas's scale factor on a screen-space canvas,
// the canvas's local units on a world-space one.
class RectTransform final : public Component {
public:
    RectTransform();

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // Anchors (0, 0)-(1, 1), no size difference and no offset: the element covers its parent.
    void Stretch();

    // The rectangle of the parent element this one is laid out in; null for a root canvas and
    // for an element whose parent object is not a UI element.
    RectTransform* ParentRect() const;
    // The top-most canvas above this element (or its own canvas); null when it is on none.
    Canvas* RootCanvas() const;

    // The element's rectangle relative to its own pivot, in its own units (before its scale):
    // (-pivot.x * width, -pivot.y * height, width, height).
    Rect LocalRect() const;
    // The element's size in its own units.
    Vector2 Size() const { return LocalRect().Size(); }
    // The element's rectangle in its root canvas's units, origin at the canvas's lower-left corner.
    Rect CanvasRect() const;
    // The element's rectangle on the screen, in pixels (origin bottom-left). For an element on a
    // world-space canvas, or on no canvas, this is its canvas rectangle (no camera is involved).
    Rect ScreenRect() const;
    // The four corners in world space, counter-clockwise from the lower left (lower left, upper
    // left, upper right, lower right). On a screen-space canvas these are screen pixels, z = 0.
    std::array<Vector3, 4> WorldCorners() const;

    // How this element maps into its root canvas's units, and its local rectangle.
    struct Placement {
        Rect localRect;
        UiMapping toCanvas;
    };
    Placement Resolve() const;
    // The element's placement inside a parent whose local rectangle is `parentRect`, when the
    // parent does not lay it out itself: its local rectangle and its mapping into the parent.
    Placement PlaceIn(const Rect& parentRect) const;
    // The same, with the slot the parent's layout group gives it.
    Placement PlaceInSlot(const Rect& slot) const;

    void Fields(FieldVisitor& visitor) override;

private:
    UiMapping OwnMapping(Vector2 pivotInParent) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
