/*
 * Turns the obstacle component's local shape into the world-space shape the mesh builder cuts out,
 * and lists its saved fields.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <algorithm>

#include "engine/navigation/UprightPose.h"
#include "engine/scene/GameObject.h"  // Component::GetTransform is defined there
#include "engine/serialization/MathFields.h"

namespace engine {

NavMeshObstacleShape NavMeshObstacle::WorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 scale = UprightScale(t);
    const Vector3 center = t.TransformPoint(center_);
    // The world shape has a single radius, so the larger horizontal scale wins: radius 0.5 scaled
    // by 2 in x and 1 in z gives 1.
    if (shape_ == Shape::Cylinder)
        return NavMeshObstacleShape::Cylinder(center, radius_ * std::max(scale.x, scale.z),
                                              height_ * scale.y);
    return NavMeshObstacleShape::Box(center, Vector3::Scale(size_, scale), UprightYawDegrees(t));
}

void NavMeshObstacle::Fields(FieldVisitor& visitor) {
    Visit(visitor, "shape", shape_);
    Visit(visitor, "center", center_);
    Visit(visitor, "size", size_);
    Visit(visitor, "radius", radius_);
    Visit(visitor, "height", height_);
}

}  // namespace engine
