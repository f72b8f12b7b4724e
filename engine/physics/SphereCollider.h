#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A circle on the floor: the footprint of a sphere of Radius() times the larger of the
// transform's x and z scales.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;

    float Radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& visitor) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
