#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a component learns about a contact between two solid colliders, seen from its own side:
// the other collider, its body and how fast it moved relative to this side. Valid for the call
// of OnCollisionEnter or OnCollisionExit that receives it.
class Collision {
public:
    Collision(Collider& other, Rigidbody* otherBody, Vector3 relativeVelocity)
        : other_(&other), otherBody_(otherBody), relativeVelocity_(relativeVelocity) {}

    Collider& GetCollider() const { return *other_; }
    Collider* collider() const { return other_; }
    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
    // The other side's body; null when the other collider is static.
    Rigidbody* rigidbody() const { return otherBody_; }
    // The other side's velocity minus this side's, on the floor plane, when the contact began
    // (for an exit: when it ended).
    Vector3 RelativeVelocity() const { return relativeVelocity_; }

private:
    Collider* other_;
    Rigidbody* otherBody_;
    Vector3 relativeVelocity_;
};

}  // namespace engine
