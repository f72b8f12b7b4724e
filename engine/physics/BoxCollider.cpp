/*
 * Stores the box size and passes it on, with the base collider's centre, as a ColliderShape.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    // Follows the store, so Shape() already returns the new size.
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = Center();
    shape.size = size_;
    return shape;
}

void BoxCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    Visit(visitor, "size", size_);
}

}  // namespace engine
