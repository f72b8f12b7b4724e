/*
 * Reads and writes a floor look, with the shape stored by name and the colour as a field of its
 * own.
 */
#include "game/production/FloorMesh.h"

#include "engine/serialization/EnumNameField.h"
#include "engine/serialization/MathFields.h"

namespace magicshop {

namespace {

// Pairs a shape with its text in files; changing a text breaks files that already use it.
constexpr engine::EnumName<engine::PrimitiveShape> kShapes[] = {
    {engine::PrimitiveShape::Box, "Box"},       {engine::PrimitiveShape::Cylinder, "Cylinder"},
    {engine::PrimitiveShape::Sphere, "Sphere"}, {engine::PrimitiveShape::Capsule, "Capsule"},
    {engine::PrimitiveShape::Cone, "Cone"},     {engine::PrimitiveShape::Disc, "Disc"},
};

}  // namespace

void FloorMesh::Fields(engine::FieldVisitor& visitor) {
    engine::VisitEnumByName(visitor, "primitive", primitive, kShapes);
    engine::Visit(visitor, "color", color);
}

}  // namespace magicshop
