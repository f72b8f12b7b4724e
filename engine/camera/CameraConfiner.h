#pragma once
#include <optional>

#include "engine/camera/CameraPose.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

// Keeps what a virtual camera shows inside a rectangle of floor (the room), so that no empty
// space beyond the walls comes into view: on the virtual camera's object, it adjusts the
// placement the camera computed, every frame.
//
// The view is the pose's lens on a screen of the given aspect. Where the row `widthRow` of the
// view spans more floor than the room is wide, the camera moves in along its view (at most
// `maxZoomIn` of its distance to the floor); then it slides sideways until that row lies between
// the side walls (a room still narrower than the view is centred), and forwards until the bottom
// row of the view falls on the floor behind `areaMin.y` (the front wall), or backwards until the
// top row falls in front of `areaMax.y` (the back wall) where that leaves the front in view. Only
// the position changes; the rotation and the lens stay. The followed target always stays in the
// inner `keepInViewFraction` of the view, before the walls.
class CameraConfiner final : public Component {
public:
    CameraConfiner() { RequestFrameCalls(0); }

    // The room on the floor: x from areaMin.x to areaMax.x, z from areaMin.y to areaMax.y.
    Vector2 areaMin{-10, -10};
    Vector2 areaMax{10, 10};
    float floorHeight = 0;
    // How high the side and back walls stand above the floor: the view may reach past a wall
    // where it passes below the wall's top (the wall hides what lies behind it). The front edge
    // is kept on the floor itself: a doorway there hides nothing.
    float wallHeight = 0;
    float maxZoomIn = 0.35f;
    // The row of the view (-1 bottom, 0 middle, 1 top) that must fit between the side walls: rows
    // above it see a little past the walls' tops at the far corners.
    float widthRow = 0.5f;

    // How far from the middle of the view (1 the edge) the followed target may be, across and
    // below; the confiner gives way to keep it there. Below counts from the lowest row that is not
    // covered (a banner may cover the bottom of the screen).
    Vector2 keepInViewFraction{0.85f, 0.85f};
    // The same above the middle: a player high up on the screen sees little ahead, so the view
    // rather reaches past the back wall than keep it there.
    float keepInViewTop = 0.45f;

    // The adjusted placement; `keepInView` is the point that must stay on screen (the target);
    // `coveredBelow` is the part of the view's height hidden at the bottom (a banner), which
    // counts as not shown: the floor must reach the lowest row above it.
    CameraPose Confine(CameraPose pose, float aspect, std::optional<Vector3> keepInView = std::nullopt,
                       float coveredBelow = 0) const;

    struct ViewAxes {
        Vector3 forward, right, up;
        float tanHalfHeight = 0, tanHalfWidth = 0;
    };

    void Fields(FieldVisitor& visitor) override;

private:
    void KeepInView(CameraPose& pose, const ViewAxes& view, Vector3 point, float lowestRow) const;
};

}  // namespace engine
