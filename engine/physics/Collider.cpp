#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"

namespace engine {

Collider::Collider() {
    // Colliders do their work in the physics world's step, not in frame calls.
    RequestFrameCalls(0);
}

Collider::~Collider() {
    // Only reached with a record when the collider is freed without being disabled first.
    if (record_) record_->world->RemoveCollider(record_);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (record_) record_->world->RebuildCollider(record_);
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (record_) record_->world->RefreshShape(record_);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!record_ || !record_->owner) return nullptr;
    return record_->owner->ref.Get();
}

void Collider::Fields(FieldVisitor& visitor) {
    Visit(visitor, "isTrigger", isTrigger_);
    Visit(visitor, "center", center_);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetScene()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (record_) record_->world->RemoveCollider(record_);
}

void Collider::OnDestroy() {
    if (record_) record_->world->RemoveCollider(record_);
}

}  // namespace engine
