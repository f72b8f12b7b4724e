#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
}

// A body on the floor plane that carries the colliders of its object and of its children.
//
// A dynamic body is moved by the simulation (its velocity, contacts with other bodies) and moves
// its transform: position x and z, and the heading about y. Height, tilt and roll stay as code
// sets them. Code that moves or turns the transform of a dynamic body places the body there at
// the next physics step.
//
// A kinematic body follows its transform: it moves there over each physics step, pushing dynamic
// bodies out of its way, and is never pushed itself. Its velocity is the one it moved with in
// the last step; setting it has no effect.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Velocity on the floor plane (y is always 0; a y given to the setter is ignored).
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Turning speed about the vertical axis in radians per second (only y is used); positive
    // turns +z towards +x, like a growing heading.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);

    bool IsKinematic() const { return isKinematic_; }
    // Switching rebuilds the body: its contacts end and begin again on the next physics step.
    void SetKinematic(bool kinematic);
    // A body with frozen rotation never turns by itself; its heading still follows code that
    // turns its transform.
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular damping, per second.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    // The values while the body is not in the world (kept across disable and enable).
    Vector3 velocity_{};
    float angularVelocity_ = 0;
    physics_detail::BodyRecord* record_ = nullptr;  // set while the world holds the body
};

}  // namespace engine
