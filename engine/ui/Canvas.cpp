#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiParts.h"

namespace engine {
namespace {
// Enabled canvases in the order they were enabled, so that drawing need not search the scene.
// Main thread only. Handles, not pointers: a canvas whose scene goes away reads dead here.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() {
    RequestFrameCalls(0);
}

void Canvas::Awake() {
    // Every canvas is a UI element itself: it has a rectangle for its children to be laid out in.
    if (!FindUiPart<RectTransform>(GetGameObject())) GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    EnabledCanvases().emplace_back(this);
}

void Canvas::OnDisable() {
    auto& list = EnabledCanvases();
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& c) { return c == this || !c; }),
        list.end());
}

RectTransform* Canvas::GetRectTransform() const {
    return FindUiPart<RectTransform>(GetGameObject());
}

bool Canvas::IsRootCanvas() const {
    const RectTransform* rect = GetRectTransform();
    return !rect || rect->RootCanvas() == this;
}

Canvas* Canvas::RootCanvas() {
    const RectTransform* rect = GetRectTransform();
    Canvas* root = rect ? rect->RootCanvas() : nullptr;
    return root ? root : this;
}

CanvasRenderMode Canvas::EffectiveRenderMode() {
    return RootCanvas()->renderMode_;
}

float Canvas::ScaleFactor() const {
    const RectTransform* rect = GetRectTransform();
    const Canvas* root = rect ? rect->RootCanvas() : nullptr;
    if (root && root != this) return root->ScaleFactor();
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return constantScaleFactor_;
    // Blends the width and height ratios in log space, so that matching halfway between a screen
    // twice as wide and one half as tall gives a factor of 1.
    float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution_.x);
    float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution_.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight_));
}

Rect Canvas::RootLocalRect() const {
    const RectTransform* rect = GetRectTransform();
    Vector2 pivot = rect ? rect->Pivot() : Vector2{0.5f, 0.5f};
    Vector2 size;
    if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay) {
        float f = ScaleFactor();
        if (f <= 0) f = 1;
        size = {static_cast<float>(Screen::Width()) / f, static_cast<float>(Screen::Height()) / f};
    } else {
        size = rect ? rect->SizeDelta() : Vector2{100, 100};
    }
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

CanvasSpace Canvas::Space() const {
    CanvasSpace space;
    if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay) {
        space.scaleFactor = ScaleFactor();
        return space;
    }
    // Three points give the whole mapping of the canvas plane, whatever the parents' turns and
    // scales.
    space.screenSpace = false;
    Vector2 min = RootLocalRect().Min();
    const Transform& t = GetTransform();
    space.origin = t.TransformPoint({min.x, min.y, 0});
    space.unitX = t.TransformPoint({min.x + 1, min.y, 0}) - space.origin;
    space.unitY = t.TransformPoint({min.x, min.y + 1, 0}) - space.origin;
    return space;
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> out;
    auto& list = EnabledCanvases();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& c) { return !c; }), list.end());
    for (const Ref<Canvas>& ref : list) {
        Canvas* c = ref.Get();
        if (&c->GetScene() == &scene && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
    return out;
}

void Canvas::Fields(FieldVisitor& visitor) {
    Visit(visitor, "renderMode", renderMode_);
    Visit(visitor, "sortingOrder", sortingOrder_);
    Visit(visitor, "referenceResolution", referenceResolution_);
    Visit(visitor, "matchWidthOrHeight", matchWidthOrHeight_);
    Visit(visitor, "scaleFactor", constantScaleFactor_);
    Visit(visitor, "worldCamera", worldCamera_);
}

}  // namespace engine
