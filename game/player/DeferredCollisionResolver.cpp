#include "game/player/DeferredCollisionResolver.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/player/IDeferredCollisionTarget.h"

namespace magicshop {

void DeferredCollisionResolver::OnEnable() {
    // Routines outlive a disabled component: a re-enabled resolver starts its wait afresh.
    StopRoutine(resolveRoutine_);
    resolveRoutine_ = StartRoutine(ResolveRoutine());
}

engine::Routine DeferredCollisionResolver::ResolveRoutine() {
    co_await engine::WaitForSeconds(resolveTime);
    if (!isDetectCollision) Resolve();
}

bool DeferredCollisionResolver::IsTarget(engine::Collider& other) {
    if (other.GetGameObject().GetComponent<IDeferredCollisionTarget>() != nullptr) return true;
    engine::Rigidbody* body = other.AttachedRigidbody();
    return body != nullptr && body->GetGameObject().GetComponent<IDeferredCollisionTarget>() != nullptr;
}

void DeferredCollisionResolver::OnTriggerStay(engine::Collider& other) {
    if (IsTarget(other)) isDetectCollision = true;
}

void DeferredCollisionResolver::OnTriggerExit(engine::Collider& other) {
    if (IsTarget(other)) Resolve();
}

void DeferredCollisionResolver::Resolve() {
    // Turning the collider solid ends its trigger contacts, which reports the player's exit again.
    if (resolved_) return;
    resolved_ = true;
    if (auto* collider = GetGameObject().GetComponent<engine::Collider>()) collider->SetTrigger(false);
    // Its waiting routine ends with it.
    GetScene().Destroy(this);
}

void DeferredCollisionResolver::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "resolveTime", resolveTime);
}

}  // namespace magicshop
