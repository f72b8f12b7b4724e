/*
 * Keeps a body's settings in its own fields and passes them on to the Box2D body while record_ is
 * set, so they can be given before the body enters the world. World x and z map to Box2D x and y,
 * and angular velocity changes sign in both directions. OnEnable hands the component to the
 * scene's PhysicsWorld; disable, destroy and the destructor take it out, each only while record_
 * is set.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

Rigidbody::Rigidbody() {
    // The body moves in the physics world's step, not in frame calls.
    RequestFrameCalls(0);
}

Rigidbody::~Rigidbody() {
    if (record_) record_->world->RemoveBody(record_);
}

Vector3 Rigidbody::Velocity() const {
    if (!record_) return velocity_;
    b2Vec2 v = record_->body->GetLinearVelocity();
    return Vector3(v.x, 0, v.y);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    velocity_ = Vector3(velocity.x, 0, velocity.z);
    // A kinematic body takes its motion from its transform, so the value is only remembered in
    // velocity_.
    if (record_ && !isKinematic_) record_->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
}

Vector3 Rigidbody::AngularVelocity() const {
    if (!record_) return Vector3(0, angularVelocity_, 0);
    // Turning +z towards +x is clockwise in Box2D's plane, where counterclockwise is positive: 2
    // there reads as -2 here.
    return Vector3(0, -record_->body->GetAngularVelocity(), 0);
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    angularVelocity_ = freezeRotation_ ? 0.0f : angularVelocity.y;
    if (record_ && !isKinematic_ && !freezeRotation_) record_->body->SetAngularVelocity(-angularVelocity.y);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (record_) record_->world->RebuildBody(record_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    if (!record_) {
        if (freeze) angularVelocity_ = 0;
        return;
    }
    record_->body->SetFixedRotation(freeze);  // Box2D recomputes the mass here
    // That recomputation works from the fixtures' densities, so mass_ has to be applied again
    // afterwards.
    record_->world->UpdateMass(record_);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    if (record_) record_->world->UpdateMass(record_);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (record_) record_->body->SetLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag;
    if (record_) record_->body->SetAngularDamping(angularDrag);
}

void Rigidbody::Fields(FieldVisitor& visitor) {
    Visit(visitor, "isKinematic", isKinematic_);
    Visit(visitor, "freezeRotation", freezeRotation_);
    Visit(visitor, "mass", mass_);
    Visit(visitor, "drag", drag_);
    Visit(visitor, "angularDrag", angularDrag_);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(GetScene()).AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (record_) record_->world->RemoveBody(record_);
}

void Rigidbody::OnDestroy() {
    if (record_) record_->world->RemoveBody(record_);
}

}  // namespace engine
