/*
 * Turns joystick events from the hub into a timed check of how long the player has been dragging.
 * Setup starts the hand animation, sets the wallet and subscribes four handlers; a drag's start
 * resets the clock, and both its updates and its end compare the clock with the required time.
 * Undo and OnDestroy detach the same four handlers through the hub kept from Setup.
 */
#include "game/tutorials/MovementTutorial.h"

#include "core/registry/MC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void MovementTutorial::Setup() {
    // Gives the clock a start in case a drag is already under way, whose start event this step
    // would not have received.
    dragStartedTime = engine::Time::RealtimeSinceStartup();
    isIntialized = true;
    TutorialBase::Setup();
    if (TutorialJoystickHandler* hand = movementTipAnimation.Get()) hand->StartAnimation();

    const auto& mediator = MC::Instance();
    mediator->GetSingleComponent(this, gameEventSystem);
    std::shared_ptr<PlayerDB> playerDB;
    // The balance is set, not added, each time the step is set up: with the default of 20, a
    // wallet of 75 becomes 20.
    if (mediator->GetSingleComponent(this, playerDB)) playerDB->coins.SetValue(startCoinBalance);

    if (GameEventSystem* hub = gameEventSystem.Get()) {
        hub->JoystickActivated.Subscribe(this, &MovementTutorial::HideFingerTip);
        hub->StartJoystickDragCallback.Subscribe(this, &MovementTutorial::RecordDragStart);
        hub->EndJoystickDragCallback.Subscribe(this, &MovementTutorial::CheckCompletion);
        hub->UpdateJoystickDragCallback.Subscribe(this, &MovementTutorial::CheckCompletionOnDrag);
    }
}

void MovementTutorial::Undo() {
    // Before the first Setup there is nothing to take back, and the base Undo would still switch
    // the listed objects.
    if (!isIntialized) return;
    TutorialBase::Undo();
    if (TutorialJoystickHandler* hand = movementTipAnimation.Get()) hand->StopAnimation(true);
    UnsubscribeAll();
}

// The hub may outlive a step destroyed while it runs.
void MovementTutorial::OnDestroy() {
    UnsubscribeAll();
}

void MovementTutorial::UnsubscribeAll() {
    // The ref is empty if Setup found no hub, and then no handler was attached.
    if (GameEventSystem* hub = gameEventSystem.Get()) {
        hub->JoystickActivated.Unsubscribe(this, &MovementTutorial::HideFingerTip);
        hub->StartJoystickDragCallback.Unsubscribe(this, &MovementTutorial::RecordDragStart);
        hub->EndJoystickDragCallback.Unsubscribe(this, &MovementTutorial::CheckCompletion);
        hub->UpdateJoystickDragCallback.Unsubscribe(this, &MovementTutorial::CheckCompletionOnDrag);
    }
}

// The first touch: the player has found the stick, the hint goes away.
void MovementTutorial::HideFingerTip() {
    TutorialJoystickHandler* hand = movementTipAnimation.Get();
    if (hand == nullptr) return;
    hand->StopAnimation(false);
    // The hint is the hand's parent object, so hiding it also hides whatever else sits under it; a
    // hand without a parent just stops.
    if (engine::Transform* hint = hand->GetTransform().Parent()) hint->GetGameObject().SetActive(false);
}

void MovementTutorial::RecordDragStart() {
    // Restarting the clock keeps separate drags from adding up: with 2 seconds required, two drags
    // of 1.5 seconds do not complete the step.
    dragStartedTime = engine::Time::RealtimeSinceStartup();
}

void MovementTutorial::CheckCompletion() {
    // The time must be exceeded, not just reached: with 2 seconds required and a start at 10.0,
    // 12.0 is too early and 12.1 completes.
    if (engine::Time::RealtimeSinceStartup() - dragStartedTime > requiredDragToFinish)
        InvokeTutorialCompletedCallback();
}

void MovementTutorial::CheckCompletionOnDrag(engine::Vector2) {
    CheckCompletion();
}

void MovementTutorial::Fields(engine::FieldVisitor& visitor) {
    TutorialBase::Fields(visitor);
    engine::Visit(visitor, "movementTipAnimation", movementTipAnimation);
    engine::Visit(visitor, "requiredDragToFinish", requiredDragToFinish);
    engine::Visit(visitor, "startCoinBalance", startCoinBalance);
}

}  // namespace magicshop
