/*
 * Describes a circle collider: a new radius is announced through ShapeChanged, and Shape builds
 * its description from the current values on each call.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/serialization/FieldVisitor.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Circle;
    shape.center = Center();
    // Unscaled; the transform's scale is not applied here.
    shape.radius = radius_;
    return shape;
}

void SphereCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    Visit(visitor, "radius", radius_);
}

}  // namespace engine
