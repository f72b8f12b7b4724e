#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
}

// A shape on the floor plane that touches other shapes. A collider moves with the nearest enabled
// Rigidbody on its object or one of its parents; without one it is static (it still follows its
// transform when something moves it). A trigger collider is a volume that reports what enters,
// stays in and leaves it instead of stopping bodies; the flag may change at any time.
//
// The notifications (OnTriggerEnter/Stay/Exit, OnCollisionEnter/Exit) go to every enabled
// component of the collider's object and, when different, of its Rigidbody's object.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    // Switching re-evaluates every contact of the collider: the pairs it had end (exits are
    // raised), and the new kind of pair begins on the next physics step.
    void SetTrigger(bool trigger);

    // Centre of the shape in the collider's own frame (scaled with the transform).
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);

    // The body this collider moves with; null for a static collider or one not in the world.
    Rigidbody* AttachedRigidbody() const;

    // The outline as the physics world sees it.
    virtual ColliderShape Shape() const = 0;

    void Fields(FieldVisitor& visitor) override;

protected:
    Collider();

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    // Subclasses call this when their size changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector3 center_{};
    physics_detail::ColliderRecord* record_ = nullptr;  // set while the world holds the collider
};

}  // namespace engine
