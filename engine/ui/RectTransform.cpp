/*
 * Works out where an element lies from its anchors, pivot and size delta, afresh on every call.
 * Resolve() collects the chain of parent rectangles, places the topmost one, then comes back down,
 * placing each element in its parent's local rectangle or layout slot and composing the mappings
 * into canvas units. The rectangle and corner queries start from that result, and the root canvas
 * supplies the final step to screen or world.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

Rect UiMapping::Apply(const Rect& r) const {
    Vector2 a = Apply(r.Min());
    Vector2 b = Apply(r.Max());
    // A negative scale swaps the corners: x from 0 to 10 at scale -1 maps to 0 and -10. Sorting
    // them again keeps the size from going negative.
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

RectTransform::RectTransform() {
    RequestFrameCalls(0);
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {};
    sizeDelta_ = {};
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    // Only the direct parent is looked at, so an object without a RectTransform in between ends
    // the chain.
    return parent ? FindUiPart<RectTransform>(parent->GetGameObject()) : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // The climb goes on after a match, so the last canvas found is the outermost one and nested
    // canvases give way to it.
    for (const RectTransform* r = this; r != nullptr; r = r->ParentRect())
        if (Canvas* c = FindUiPart<Canvas>(r->GetGameObject())) found = c;
    return found;
}

UiMapping RectTransform::OwnMapping(Vector2 pivotInParent) const {
    Vector3 offset = GetTransform().LocalPosition();
    Vector3 scale = GetTransform().LocalScale();
    // Local rectangles are relative to the pivot, so scaling leaves the pivot in place. The
    // transform's local position is added on top of the anchored position.
    return {{scale.x, scale.y}, {pivotInParent.x + offset.x, pivotInParent.y + offset.y}};
}

RectTransform::Placement RectTransform::PlaceIn(const Rect& parentRect) const {
    Vector2 lower = parentRect.PointAt(anchorMin_);
    Vector2 upper = parentRect.PointAt(anchorMax_);
    Vector2 span = upper - lower;
    // With equal anchors the span is 0 and sizeDelta is the size itself. With anchors 0 and 1 in a
    // parent from 0 to 200, a sizeDelta of -20 gives 180; a pivot of 0.5 then sits at 100, and the
    // element covers 10 to 190.
    Vector2 size = span + sizeDelta_;
    Vector2 pivotAt{lower.x + span.x * pivot_.x + anchoredPosition_.x,
                    lower.y + span.y * pivot_.y + anchoredPosition_.y};
    return {Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y), OwnMapping(pivotAt)};
}

RectTransform::Placement RectTransform::PlaceInSlot(const Rect& slot) const {
    Vector2 size = slot.Size();
    // The slot replaces the anchors, size delta and anchored position; the pivot, local position
    // and scale still apply.
    return {Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y), OwnMapping(slot.PointAt(pivot_))};
}

namespace {
// The placement of `child` inside its parent element, whose local rectangle is `parentRect`.
RectTransform::Placement PlaceChild(const RectTransform& child, const RectTransform& parent,
                                    const Rect& parentRect) {
    const VerticalLayoutGroup* group = FindUiPart<VerticalLayoutGroup>(parent.GetGameObject());
    if (group && group->Enabled() && VerticalLayoutGroup::TakesPart(child)) {
        // Arranges the whole group to find one child's slot; a child that gets none falls through
        // to its anchors.
        for (const VerticalLayoutGroup::Slot& slot : group->Arrange(parentRect))
            if (slot.child == &child) return child.PlaceInSlot(slot.rect);
    }
    return child.PlaceIn(parentRect);
}
}  // namespace

RectTransform::Placement RectTransform::Resolve() const {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r != nullptr; r = r->ParentRect()) chain.push_back(r);

    const RectTransform& top = *chain.back();
    Placement p;
    if (const Canvas* canvas = FindUiPart<Canvas>(top.GetGameObject())) {
        p.localRect = canvas->RootLocalRect();
        // Moves the origin from the pivot to the lower-left corner: an 800 wide canvas with a
        // centred pivot starts at -400, and adding 400 makes that 0. The canvas's own position and
        // scale are left out, as Canvas::Space() brings them in for world-space canvases.
        p.toCanvas = {{1, 1}, -p.localRect.Min()};
    } else {
        // An element on no canvas is laid out on the screen, one unit per pixel.
        Rect screen(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        p = top.PlaceIn(screen);
    }
    // The test comes before the decrement, so a chain of 3 runs i = 1, 0 and a chain of 1 skips
    // the loop, without the unsigned index being used below zero.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        Placement q = PlaceChild(*chain[i], *chain[i + 1], p.localRect);
        p.toCanvas = p.toCanvas.Then(q.toCanvas);
        p.localRect = q.localRect;
    }
    return p;
}

Rect RectTransform::LocalRect() const {
    return Resolve().localRect;
}

Rect RectTransform::CanvasRect() const {
    Placement p = Resolve();
    return p.toCanvas.Apply(p.localRect);
}

Rect RectTransform::ScreenRect() const {
    Rect r = CanvasRect();
    Canvas* root = RootCanvas();
    // Without a canvas the units are pixels already; on a world-space canvas the result stays in
    // canvas units.
    if (!root || root->RenderMode() != CanvasRenderMode::ScreenSpaceOverlay) return r;
    float f = root->ScaleFactor();
    return Rect(r.x * f, r.y * f, r.width * f, r.height * f);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Placement p = Resolve();
    const Rect& l = p.localRect;
    const Vector2 local[4] = {
        {l.XMin(), l.YMin()}, {l.XMin(), l.YMax()}, {l.XMax(), l.YMax()}, {l.XMax(), l.YMin()}};
    Canvas* root = RootCanvas();
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i) {
        Vector2 c = p.toCanvas.Apply(local[i]);
        out[static_cast<size_t>(i)] = root ? root->CanvasToWorld(c) : Vector3(c.x, c.y, 0);
    }
    return out;
}

void RectTransform::Fields(FieldVisitor& visitor) {
    Visit(visitor, "anchorMin", anchorMin_);
    Visit(visitor, "anchorMax", anchorMax_);
    Visit(visitor, "pivot", pivot_);
    Visit(visitor, "anchoredPosition", anchoredPosition_);
    Visit(visitor, "sizeDelta", sizeDelta_);
}

}  // namespace engine
