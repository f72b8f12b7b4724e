/*
 * Walks a canvas's elements depth first and hands the visitor a resolved UiNode for each one it
 * reaches. Only the starting element is resolved through its chain of parents; below it, each
 * child's placement, rotation and clip are derived from its parent's on the way down. The mapping
 * to screen or world is worked out once per walk, from the root canvas even when the walk starts
 * at a nested one.
 */
#include "engine/ui/CanvasWalker.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

template <typename T>
T* EnabledPart(const GameObject& object) {
    T* part = FindUiPart<T>(object);
    return part && part->Enabled() ? part : nullptr;
}

float ZRotation(const Transform& t) {
    float z = t.LocalEulerAngles().z;
    // Angles above 180 become negative, so 350 counts as -10 and a slight clockwise tilt stays a
    // small number in the sum.
    return z > 180 ? z - 360 : z;
}

class Walker {
public:
    Walker(Canvas& start, const std::function<bool(const UiNode&)>& visit)
        : start_(start),
          root_(*start.RootCanvas()),
          visit_(visit),
          space_(root_.Space()),
          screenSpace_(space_.screenSpace),
          scale_(space_.scaleFactor) {}

    void Run() {
        RectTransform* rect = start_.GetRectTransform();
        if (!rect || !start_.GetGameObject().ActiveInHierarchy()) return;
        // Resolve() climbs the parents, so a nested canvas starts at its place within the root
        // canvas.
        Visit(*rect, rect->Resolve(), 0, 0, nullptr);
    }

private:
    void Visit(RectTransform& rect, const RectTransform::Placement& p, int depth, float rotation, const Rect* clip) {
        GameObject& object = rect.GetGameObject();
        UiNode node;
        node.object = &object;
        node.rect = &rect;
        node.canvas = &root_;
        node.depth = depth;
        // Numbered before the children are visited, so they get higher numbers and lie on top of
        // their parent.
        node.order = order_++;
        node.localRect = p.localRect;
        node.toCanvas = p.toCanvas;
        node.canvasRect = p.toCanvas.Apply(p.localRect);
        node.screenRect = screenSpace_ ? Scaled(node.canvasRect) : node.canvasRect;
        Vector2 pivotCanvas = p.toCanvas.Apply(Vector2{});
        node.pivot = screenSpace_ ? pivotCanvas * scale_ : pivotCanvas;
        node.rotationDegrees = rotation;
        const Rect& l = p.localRect;
        const Vector2 corners[4] = {
            {l.XMin(), l.YMin()}, {l.XMin(), l.YMax()}, {l.XMax(), l.YMax()}, {l.XMax(), l.YMin()}};
        for (size_t i = 0; i < 4; ++i) node.worldCorners[i] = space_.ToWorld(p.toCanvas.Apply(corners[i]));
        node.text = EnabledPart<Text>(object);
        node.image = EnabledPart<Image>(object);
        node.button = EnabledPart<Button>(object);
        node.scroll = EnabledPart<ScrollRect>(object);
        // This clip comes from the scroll views above; an element's own scroll view limits only
        // its children.
        if (clip != nullptr) {
            node.clipped = true;
            node.clip = *clip;
        }
        if (!visit_(node)) return;

        // A scroll view's children show only inside it (and inside the views around it).
        Rect childClip;
        if (node.scroll != nullptr) childClip = clip ? clip->Intersection(node.screenRect) : node.screenRect;
        // Points at this call's childClip or at the caller's rectangle; both outlive the recursive
        // calls below.
        const Rect* inner = node.scroll != nullptr ? &childClip : clip;

        const VerticalLayoutGroup* group = EnabledPart<VerticalLayoutGroup>(object);
        std::vector<VerticalLayoutGroup::Slot> slots;
        // Arranged once for all children rather than once per child.
        if (group) slots = group->Arrange(p.localRect);
        for (Transform* childTransform : object.GetTransform().Children()) {
            GameObject& child = childTransform->GetGameObject();
            if (!child.ActiveSelf()) continue;
            RectTransform* childRect = FindUiPart<RectTransform>(child);
            if (!childRect) continue;
            // Anchors give the default placement; a slot from the layout group replaces it, and
            // children without a slot keep their anchors.
            RectTransform::Placement q = childRect->PlaceIn(p.localRect);
            for (const auto& slot : slots)
                if (slot.child == childRect) q = childRect->PlaceInSlot(slot.rect);
            // q maps the child's units into the parent's; chaining it behind the parent's mapping
            // takes them on to canvas units.
            q.toCanvas = p.toCanvas.Then(q.toCanvas);
            Visit(*childRect, q, depth + 1, rotation + ZRotation(child.GetTransform()), inner);
        }
    }

    Rect Scaled(const Rect& r) const {
        return Rect(r.x * scale_, r.y * scale_, r.width * scale_, r.height * scale_);
    }

    Canvas& start_;
    Canvas& root_;
    const std::function<bool(const UiNode&)>& visit_;
    // Members are initialised in declaration order: space_ needs root_, and the two fields after
    // it are read from space_.
    CanvasSpace space_;
    bool screenSpace_;
    float scale_;
    int order_ = 0;
};

}  // namespace

bool UiNode::Visible() const {
    if (!clipped) return true;
    Rect shown = screenRect.Intersection(clip);
    // Merely touching the clip's edge gives a zero width or height and counts as hidden.
    return shown.width > 0 && shown.height > 0;
}

void CanvasWalker::Walk(Canvas& root, const std::function<bool(const UiNode&)>& visit) {
    Walker(root, visit).Run();
}

void CanvasWalker::WalkScene(const Scene& scene, const std::function<bool(const UiNode&)>& visit) {
    for (Canvas* canvas : Canvas::RootCanvases(scene)) Walk(*canvas, visit);
}

}  // namespace engine
