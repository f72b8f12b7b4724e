#pragma once
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/scene/Ref.h"
#include "game/customers/NpcAnimatorEvents.h"

namespace magicshop {

// Sits on a state of a customer's animator and turns the customer's animator events into
// animator parameters: "IsMove" (and the procedural walk's "MoveBlend" when the controller has
// it), "IsTransfer" with the "HandLayer" weight, "GreetingTrigger" and "SpeedMultiplier". Each
// entry into its state while standing picks one of the idle variants at random.
//
// The customer is looked for on the parent of the animator's object at every entry until found.
class NpcAnimatorBehaviour final : public engine::StateMachineBehaviour {
public:
    NpcAnimatorBehaviour();
    ~NpcAnimatorBehaviour() override;

    void Fields(engine::FieldVisitor& visitor) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;

    void Setup(engine::Animator& animator);
    bool IsSetuped() const { return isSetuped; }

    // Editor setting: how many idle variants the idle state chooses from.
    int idleAnimationsAmount = 2;

    // Parameter ids of "IdleStateIndex", "IsMove", "IsTransfer", "GreetingTrigger",
    // "SpeedMultiplier" and "MoveBlend".
    const int IdleStateIndex;
    const int IsMove;
    const int IsTransfer;
    const int GreetingTrigger;
    const int SpeedMultiplier;
    const int MoveBlend;

private:
    void StartMovement();
    void StopMovement();
    void ChangeTransferState(bool isTransfer);
    void Greeting();
    void ChangeSpeedMultiplier(float speedMultiplier);
    void SetMoving(bool moving);
    void Unsubscribe();

    engine::Ref<engine::Animator> animator;
    int handLayer = -1;
    bool hasMoveBlend = false;
    bool isSetuped = false;
    // Shared so that the subscriptions can be removed whichever of the customer and the animator
    // goes first.
    std::shared_ptr<NpcAnimatorEvents> events;
};

}  // namespace magicshop
