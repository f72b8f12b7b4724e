/*
 * Turns a primitive's settings and its object's transform into the matrix that places the unit
 * shape in the world. WorldMatrix composes one matrix for the object and one for the shape's local
 * pose, then multiplies them; element (row, column) sits at column * 4 + row throughout. One name
 * table serves both PrimitiveShapeName and the stored field.
 */
#include "engine/render/PrimitiveRenderer.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/serialization/EnumNameField.h"
#include "engine/serialization/MathFields.h"

namespace engine {
namespace {

using Matrix = std::array<float, 16>;

constexpr EnumName<PrimitiveShape> kShapeNames[] = {
    {PrimitiveShape::Box, "Box"},       {PrimitiveShape::Cylinder, "Cylinder"},
    {PrimitiveShape::Sphere, "Sphere"}, {PrimitiveShape::Capsule, "Capsule"},
    {PrimitiveShape::Cone, "Cone"},     {PrimitiveShape::Disc, "Disc"},
};

// Translation, then rotation, then scale, as one column-major matrix.
Matrix Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each scaled axis is rotated into a column, so scale acts before rotation: scale.x = 2
    // without rotation gives (2, 0, 0, 0).
    Vector3 x = rotation * Vector3{scale.x, 0, 0};
    Vector3 y = rotation * Vector3{0, scale.y, 0};
    Vector3 z = rotation * Vector3{0, 0, scale.z};
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    return out;
}

}  // namespace

const char* PrimitiveShapeName(PrimitiveShape shape) {
    for (const auto& entry : kShapeNames)
        if (entry.value == shape) return entry.name;
    // Values outside the table fall back to the box's name.
    return "Box";
}

std::array<float, 16> PrimitiveRenderer::WorldMatrix() const {
    const Transform& t = GetTransform();
    Matrix object = Compose(t.Position(), t.Rotation(), t.LossyScale());
    Matrix shape = Compose(offset, Quaternion::Euler(rotation), scale);
    // The right-hand matrix acts on a point first, which keeps the shape's pose inside the
    // object's frame.
    return Multiply(object, shape);
}

Vector3 PrimitiveRenderer::WorldCenter() const {
    return GetTransform().TransformPoint(offset);
}

void PrimitiveRenderer::Fields(FieldVisitor& visitor) {
    VisitEnumByName(visitor, "primitive", primitive, kShapeNames);
    Visit(visitor, "color", color);
    Visit(visitor, "offset", offset);
    Visit(visitor, "rotation", rotation);
    Visit(visitor, "scale", scale);
    Visit(visitor, "shadowRadius", shadowRadius);
}

}  // namespace engine
