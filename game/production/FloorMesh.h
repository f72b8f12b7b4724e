#pragma once
#include "engine/math/Color.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// One look of the shop floor: the solid shape and colour a floor tile is drawn with.
struct FloorMesh {
    engine::PrimitiveShape primitive = engine::PrimitiveShape::Box;
    engine::Color color = engine::Color::White();

    bool operator==(const FloorMesh&) const = default;
    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
