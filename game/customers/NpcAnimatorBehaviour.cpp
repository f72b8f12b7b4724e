/*
 * Listens to one customer's animator events and writes them into animator parameters. Every state
 * entry calls Setup, which caches the animator's details and, once the customer is found on the
 * parent object, subscribes five handlers and stops searching. From then on the events drive the
 * parameters directly, and each handler fetches the animator through its reference and does
 * nothing if it is gone. The destructor takes the subscriptions back.
 */
#include "game/customers/NpcAnimatorBehaviour.h"

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/customers/Npc.h"

namespace magicshop {

// Each name is hashed once here, so handlers such as the per-frame speed update pass an int
// instead of a string.
NpcAnimatorBehaviour::NpcAnimatorBehaviour()
    : IdleStateIndex(engine::Animator::StringToHash("IdleStateIndex")),
      IsMove(engine::Animator::StringToHash("IsMove")),
      IsTransfer(engine::Animator::StringToHash("IsTransfer")),
      GreetingTrigger(engine::Animator::StringToHash("GreetingTrigger")),
      SpeedMultiplier(engine::Animator::StringToHash("SpeedMultiplier")),
      MoveBlend(engine::Animator::StringToHash("MoveBlend")) {}

NpcAnimatorBehaviour::~NpcAnimatorBehaviour() {
    Unsubscribe();
}

void NpcAnimatorBehaviour::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "idleAnimationsAmount", idleAnimationsAmount);
}

void NpcAnimatorBehaviour::OnStateEnter(engine::Animator& source, const engine::AnimatorStateInfo&, int) {
    Setup(source);
    // The upper bound is exclusive: with idleAnimationsAmount at 2 the index is 0 or 1. A walking
    // customer keeps the index it had.
    if (!source.GetBool(IsMove))
        source.SetInteger(IdleStateIndex, engine::Random::Shared().Range(0, idleAnimationsAmount));
}

void NpcAnimatorBehaviour::Setup(engine::Animator& source) {
    if (isSetuped) return;
    animator.Reset(&source);
    handLayer = source.GetLayerIndex("HandLayer");
    // Remembered so that SetMoving writes MoveBlend only on controllers that declare it.
    hasMoveBlend = source.HasParameter("MoveBlend");
    engine::Transform* parent = source.GetTransform().Parent();
    Npc* npc = parent ? parent->GetGameObject().GetComponent<Npc>() : nullptr;
    // Leaving before isSetuped is set makes the next state entry try again. Nothing has been
    // subscribed at this point, so a retry can't register a handler twice.
    if (npc == nullptr || npc->SharedAnimatorEvents() == nullptr) return;
    events = npc->SharedAnimatorEvents();
    events->StartMovementCallback.Subscribe(this, &NpcAnimatorBehaviour::StartMovement);
    events->StopMovementCallback.Subscribe(this, &NpcAnimatorBehaviour::StopMovement);
    events->ChangeTransferStateCallback.Subscribe(this, &NpcAnimatorBehaviour::ChangeTransferState);
    events->GreetingCallback.Subscribe(this, &NpcAnimatorBehaviour::Greeting);
    events->ChangeSpeedMultiplierCallback.Subscribe(this, &NpcAnimatorBehaviour::ChangeSpeedMultiplier);
    isSetuped = true;
}

void NpcAnimatorBehaviour::Unsubscribe() {
    // Still null when no customer was ever found; then there is nothing to remove.
    if (!events) return;
    events->StartMovementCallback.Unsubscribe(this, &NpcAnimatorBehaviour::StartMovement);
    events->StopMovementCallback.Unsubscribe(this, &NpcAnimatorBehaviour::StopMovement);
    events->ChangeTransferStateCallback.Unsubscribe(this, &NpcAnimatorBehaviour::ChangeTransferState);
    events->GreetingCallback.Unsubscribe(this, &NpcAnimatorBehaviour::Greeting);
    events->ChangeSpeedMultiplierCallback.Unsubscribe(this, &NpcAnimatorBehaviour::ChangeSpeedMultiplier);
    events.reset();
}

void NpcAnimatorBehaviour::SetMoving(bool moving) {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    a->SetBool(IsMove, moving);
    // The procedural walk of primitive characters follows a blend rather than a flag.
    if (hasMoveBlend) a->SetFloat(MoveBlend, moving ? 1.0f : 0.0f);
}

void NpcAnimatorBehaviour::StartMovement() {
    SetMoving(true);
}

void NpcAnimatorBehaviour::StopMovement() {
    SetMoving(false);
}

void NpcAnimatorBehaviour::ChangeTransferState(bool isTransfer) {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    a->SetBool(IsTransfer, isTransfer);
    // Weight 1 applies the hand layer in full and 0 mutes it, so the layer follows the flag.
    a->SetLayerWeight(handLayer, isTransfer ? 1.0f : 0.0f);
}

void NpcAnimatorBehaviour::Greeting() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(GreetingTrigger);
}

void NpcAnimatorBehaviour::ChangeSpeedMultiplier(float speedMultiplier) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(SpeedMultiplier, speedMultiplier);
}

}  // namespace magicshop
