/*
 * Carries the player's animator events over to animator parameters. The first state entry that
 * finds a ready player subscribes three handlers, which then write to the animator whenever an
 * event fires, without waiting for another entry. The destructor removes them, since the shared
 * events object can outlive this behaviour.
 */
#include "game/player/PlayerAnimatorBehaviour.h"

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/player/Player.h"

namespace magicshop {

// The names are hashed once here, and the handlers then use the stored ids at each event.
PlayerAnimatorBehaviour::PlayerAnimatorBehaviour()
    : IdleStateIndex(engine::Animator::StringToHash("IdleStateIndex")),
      MoveBlend(engine::Animator::StringToHash("MoveBlend")),
      IsTransfer(engine::Animator::StringToHash("IsTransfer")),
      SpeedMultiplier(engine::Animator::StringToHash("SpeedMultiplier")) {}

PlayerAnimatorBehaviour::~PlayerAnimatorBehaviour() {
    Unsubscribe();
}

void PlayerAnimatorBehaviour::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "idleAnimationsAmount", idleAnimationsAmount);
}

void PlayerAnimatorBehaviour::OnStateEnter(engine::Animator& source, const engine::AnimatorStateInfo&, int) {
    Setup(source);
    // This uses the animator passed in and does not depend on Setup's success, so an idle variant
    // is picked even when no player was found.
    source.SetInteger(IdleStateIndex, engine::Random::Shared().Range(0, idleAnimationsAmount));
}

void PlayerAnimatorBehaviour::Setup(engine::Animator& source) {
    // Without this guard each state entry would subscribe again and every event would be handled
    // several times.
    if (isSetuped) return;
    animator.Reset(&source);
    handLayer = source.GetLayerIndex("HandLayer");
    engine::Transform* parent = source.GetTransform().Parent();
    Player* player = parent ? parent->GetGameObject().GetComponent<Player>() : nullptr;
    // The events exist only once Player::Setup has run. Leaving here keeps isSetuped false with
    // nothing subscribed, so a later entry can repeat the whole search.
    if (player == nullptr || player->SharedAnimatorEvents() == nullptr) return;
    events = player->SharedAnimatorEvents();
    events->UpdateMovementCallback.Subscribe(this, &PlayerAnimatorBehaviour::UpdateMovement);
    events->ChangeTransferStateCallback.Subscribe(this, &PlayerAnimatorBehaviour::ChangeTransferState);
    events->ChangeSpeedMultiplierCallback.Subscribe(this, &PlayerAnimatorBehaviour::ChangeSpeedMultiplier);
    isSetuped = true;
}

void PlayerAnimatorBehaviour::Unsubscribe() {
    // Empty events mean that Setup never succeeded or that the links are already gone; the reset
    // at the end makes a second call do nothing.
    if (!events) return;
    events->UpdateMovementCallback.Unsubscribe(this, &PlayerAnimatorBehaviour::UpdateMovement);
    events->ChangeTransferStateCallback.Unsubscribe(this, &PlayerAnimatorBehaviour::ChangeTransferState);
    events->ChangeSpeedMultiplierCallback.Unsubscribe(this, &PlayerAnimatorBehaviour::ChangeSpeedMultiplier);
    events.reset();
}

void PlayerAnimatorBehaviour::UpdateMovement(float moveBlend) {
    // The events may fire after the animator is destroyed, in which case Get gives nullptr and the
    // value is dropped.
    if (engine::Animator* a = animator.Get()) a->SetFloat(MoveBlend, moveBlend);
}

void PlayerAnimatorBehaviour::ChangeTransferState(bool isTransfer) {
    engine::Animator* a = animator.Get();
    if (a == nullptr) return;
    a->SetBool(IsTransfer, isTransfer);
    // The flag and the layer weight change together: carrying gives true and weight 1, empty hands
    // give false and weight 0, which takes the hand layer out of the pose.
    a->SetLayerWeight(handLayer, isTransfer ? 1.0f : 0.0f);
}

void PlayerAnimatorBehaviour::ChangeSpeedMultiplier(float speedMultiplier) {
    if (engine::Animator* a = animator.Get()) a->SetFloat(SpeedMultiplier, speedMultiplier);
}

}  // namespace magicshop
