#pragma once
#include <array>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws one flat-shaded solid shape with its object: templates compose recognisable things (a
// capsule body, a sphere head, a cone hat) from several of these. The shape sits at `offset` in
// the object's own frame, turned by `rotation` (Euler degrees) and sized by `scale`, on top of the
// object's own pose. A positive `shadowRadius` puts a round shadow of that radius on the floor
// below the object (scaled with the object's x-z scale), the way mobile games ground their
// characters without a shadow map.
//
// Drawing belongs to the app's renderer; this component only says what to draw, so that the
// scene and its tests need no graphics library.
class PrimitiveRenderer final : public Component {
public:
    PrimitiveRenderer() { RequestFrameCalls(0); }

    PrimitiveShape primitive = PrimitiveShape::Box;
    Color color = Color::White();
    Vector3 offset{};
    Vector3 rotation{};
    Vector3 scale{1, 1, 1};
    float shadowRadius = 0;

    // Column-major 4 x 4 matrix that takes the unit shape into the world: the object's world pose
    // (position, rotation, lossy scale) after the shape's own offset, rotation and scale.
    std::array<float, 16> WorldMatrix() const;
    // The shape's centre in the world.
    Vector3 WorldCenter() const;

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
