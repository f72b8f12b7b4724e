#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Scene;
class RectTransform;

// How canvas units (origin at the root canvas's lower-left corner) map onto the screen or into
// the world, worked out once for a walk over many elements.
struct CanvasSpace {
    bool screenSpace = true;
    float scaleFactor = 1;  // screen pixels per unit (screen space)
    Vector3 origin;         // the world point of canvas point (0, 0) (world space)
    Vector3 unitX, unitY;   // the world offsets of one canvas unit along x and y (world space)

    Vector3 ToWorld(Vector2 p) const {
        if (screenSpace) return {p.x * scaleFactor, p.y * scaleFactor, 0};
        return origin + unitX * p.x + unitY * p.y;
    }
};

// How a canvas is shown: over the whole screen, or as a flat panel placed in the world by its
// object's Transform (labels above stations and customers).
enum class CanvasRenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

// The root of a tree of screen-interface elements. Every element below it has a RectTransform;
// the drawer walks the tree (CanvasWalker) and draws the texts and images it finds.
//
// A screen-space canvas covers the screen. Its units are pixels divided by its scale factor:
// with a reference resolution the factor follows the screen (layouts are authored at that
// resolution and scale with the device, matching the width, the height or a blend of the two);
// without one the constant scaleFactor holds.
//
// A world-space canvas is a rectangle of its RectTransform's size, centred on its pivot, in the
// plane of its object (x right, y up, facing along the object's forward axis); the object's
// scale turns canvas units into world units. Its world camera is the camera that looks at it;
// game components turn such canvases to face that camera.
//
// A canvas below another canvas's elements is nested: it is laid out like any element and drawn
// as part of the canvas above it.
class Canvas final : public Component {
public:
    Canvas();

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    // Canvases are drawn in ascending order; a higher order is drawn on top and hit first.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // A reference resolution of zero (the default) means a constant scale factor.
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    // 0 follows the screen's width, 1 its height, values between blend them.
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }
    void SetConstantScaleFactor(float factor) { constantScaleFactor_ = factor; }
    // Screen pixels per canvas unit of a screen-space canvas (of the root canvas for a nested one).
    float ScaleFactor() const;

    // The camera of a world-space canvas (an engine::Camera; the UI model does not depend on the
    // camera library).
    Component* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Component* camera) { worldCamera_.Reset(camera); }

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Render mode of the root canvas (a nested canvas is drawn the way its root is).
    CanvasRenderMode EffectiveRenderMode();
    RectTransform* GetRectTransform() const;

    // The root canvas's own rectangle, relative to its pivot, in canvas units.
    Rect RootLocalRect() const;
    // A point in canvas units (origin at the root canvas's lower-left corner) on the screen
    // (screen-space canvas) or in the world (world-space canvas; z is 0 on the screen).
    Vector3 CanvasToWorld(Vector2 canvasPoint) const { return Space().ToWorld(canvasPoint); }
    CanvasSpace Space() const;

    // The enabled root canvases of a scene, in drawing order (sorting order, then the order in
    // which they were enabled).
    static std::vector<Canvas*> RootCanvases(const Scene& scene);

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    Vector2 referenceResolution_{};
    float matchWidthOrHeight_ = 0;
    float constantScaleFactor_ = 1;
    Ref<Component> worldCamera_;
};

}  // namespace engine
