#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A rectangle on the floor: Size().x by Size().z, times the transform's scale, turned with the
// transform's heading. Size().y is kept for files and tools; the floor plane has no height.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;

    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& visitor) override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
