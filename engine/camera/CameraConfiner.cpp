#include "engine/camera/CameraConfiner.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/math/Mathf.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"

namespace engine {
namespace {

struct View : CameraConfiner::ViewAxes {
    // The direction through a point of the view, x and y from -1 to 1.
    Vector3 Ray(float x, float y) const { return forward + right * (x * tanHalfWidth) + up * (y * tanHalfHeight); }
};

// Where the ray from `from` meets the floor; none when it runs level or upwards.
std::optional<Vector3> OnFloor(Vector3 from, Vector3 direction, float floor) {
    if (direction.y >= -1e-5f) return std::nullopt;
    float t = (floor - from.y) / direction.y;
    if (t <= 0) return std::nullopt;
    return from + direction * t;
}

// The move along one axis that brings [lo, hi] inside [min, max]; a wider span is centred.
float Fit(float lo, float hi, float min, float max) {
    if (hi - lo >= max - min) return (min + max) / 2 - (lo + hi) / 2;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0;
}

}  // namespace

// Slides the camera the least that brings `point` inside the inner part of the view: the target
// it follows must never leave the screen, even where that shows a little beyond the walls.
void CameraConfiner::KeepInView(CameraPose& pose, const ViewAxes& view, Vector3 point, float lowestRow) const {
    Vector3 toPoint = point - pose.position;
    float depth = Vector3::Dot(toPoint, view.forward);
    if (depth <= 0) return;
    float halfWidth = depth * view.tanHalfWidth * keepInViewFraction.x;
    float below = -depth * view.tanHalfHeight * (lowestRow + 1 - keepInViewFraction.y);
    float above = depth * view.tanHalfHeight * keepInViewTop;
    float x = Vector3::Dot(toPoint, view.right), y = Vector3::Dot(toPoint, view.up);
    float dx = x > halfWidth ? x - halfWidth : (x < -halfWidth ? x + halfWidth : 0);
    float dy = y > above ? y - above : (y < -below ? y + below : 0);
    pose.position = pose.position + view.right * dx + view.up * dy;
}

CameraPose CameraConfiner::Confine(CameraPose pose, float aspect, std::optional<Vector3> keepInView,
                                   float coveredBelow) const {
    coveredBelow = std::clamp(coveredBelow, 0.0f, 0.5f);
    const float lowestRow = -1 + 2 * coveredBelow;  // the lowest row of the view left uncovered
    if (aspect <= 0) return pose;
    View view;
    view.forward = pose.rotation * Vector3::Forward();
    view.right = pose.rotation * Vector3::Right();
    view.up = pose.rotation * Vector3::Up();
    view.tanHalfHeight = std::tan(pose.lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
    view.tanHalfWidth = view.tanHalfHeight * aspect;

    const float wallTop = floorHeight + wallHeight;
    std::optional<Vector3> centre = OnFloor(pose.position, view.Ray(0, widthRow), wallTop);
    if (!centre) return pose;  // looking level or up: no floor to keep in view
    const float width = areaMax.x - areaMin.x;
    float distance = (*centre - pose.position).Magnitude() / view.Ray(0, widthRow).Magnitude();
    // In along the view until the row that must fit is no wider than the room.
    float seen = 2 * view.tanHalfWidth * distance;
    if (seen > width && width > 0) {
        float advance = std::min(distance - width / (2 * view.tanHalfWidth), maxZoomIn * distance);
        pose.position = pose.position + view.forward * advance;
    }

    std::optional<Vector3> left = OnFloor(pose.position, view.Ray(-1, widthRow), wallTop);
    std::optional<Vector3> right = OnFloor(pose.position, view.Ray(1, widthRow), wallTop);
    if (left && right) {
        pose.position.x += Fit(std::min(left->x, right->x), std::max(left->x, right->x), areaMin.x, areaMax.x);
    }
    std::optional<Vector3> bottom = OnFloor(pose.position, view.Ray(0, lowestRow), floorHeight);
    // The top row only has to meet the back wall below its top: the wall hides what lies behind.
    std::optional<Vector3> top = OnFloor(pose.position, view.Ray(0, 1), wallTop);
    if (bottom) {
        // The front edge comes first: the back wall hides what lies behind it, nothing hides the
        // space in front of the front wall.
        float shift = std::max(0.0f, areaMin.y - bottom->z);
        if (shift == 0 && top && top->z > areaMax.y) shift = std::max(areaMax.y - top->z, areaMin.y - bottom->z);
        pose.position.z += shift;
    }
    if (keepInView) KeepInView(pose, view, *keepInView, lowestRow);
    return pose;
}

void CameraConfiner::Fields(FieldVisitor& visitor) {
    Visit(visitor, "areaMin", areaMin);
    Visit(visitor, "areaMax", areaMax);
    Visit(visitor, "floorHeight", floorHeight);
    Visit(visitor, "wallHeight", wallHeight);
    Visit(visitor, "maxZoomIn", maxZoomIn);
    Visit(visitor, "widthRow", widthRow);
    Visit(visitor, "keepInViewFraction", keepInViewFraction);
    Visit(visitor, "keepInViewTop", keepInViewTop);
}

}  // namespace engine
