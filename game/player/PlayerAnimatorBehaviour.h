#pragma once
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "game/player/PlayerAnimatorEvents.h"

namespace magicshop {

// Sits on a state of the player's animator and feeds the player's animator events into the
// animator's parameters: the walk blend, the carrying pose (with its hand layer) and the walk
// speed factor. Each entry into its state also picks one of the idle variants at random.
//
// It finds the player on the parent of the animator's object the first time its state is
// entered; a player that is not set up yet is looked for again at the next entry.
class PlayerAnimatorBehaviour final : public engine::StateMachineBehaviour {
public:
    PlayerAnimatorBehaviour();
    ~PlayerAnimatorBehaviour() override;

    void Fields(engine::FieldVisitor& visitor) override;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;

    void Setup(engine::Animator& animator);
    void UpdateMovement(float moveBlend);
    void ChangeTransferState(bool isTransfer);
    void ChangeSpeedMultiplier(float speedMultiplier);

    bool IsSetuped() const { return isSetuped; }

    // Editor setting: how many idle variants the idle state chooses from.
    int idleAnimationsAmount = 2;

    // Parameter ids of "IdleStateIndex", "MoveBlend", "IsTransfer" and "SpeedMultiplier".
    const int IdleStateIndex;
    const int MoveBlend;
    const int IsTransfer;
    const int SpeedMultiplier;

private:
    void Unsubscribe();

    engine::Ref<engine::Animator> animator;
    bool isSetuped = false;
    int handLayer = -1;
    // The player's events, shared so that the subscriptions can be removed whichever of the two
    // goes first.
    std::shared_ptr<PlayerAnimatorEvents> events;
};

}  // namespace magicshop
