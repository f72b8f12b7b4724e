/*
 * Waits in two stages before asking the build queue to focus on its next build. Init looks up the
 * controllers and subscribes to the end of the tutorials; that handler swaps its subscription for
 * one to interface state changes, and the first change to Game triggers the focus and ends the
 * wait. The two flags record which subscription is open, so the destructor removes just that one.
 */
#include "game/tutorials/TutorialFinishBuildFocuser.h"

#include "core/registry/MC.h"

namespace magicshop {

TutorialFinishBuildFocuser::~TutorialFinishBuildFocuser() {
    if (waitsForSequence_)
        if (TutorialController* controller = tutorialController.Get())
            controller->AllTutorialsCompleted.Unsubscribe(
                this, &TutorialFinishBuildFocuser::HandleAllTutorialsCompleted);
    if (waitsForGameView_)
        if (UIController* ui = uiController.Get())
            ui->StateChanged.Unsubscribe(this, &TutorialFinishBuildFocuser::HandleStateChanged);
}

void TutorialFinishBuildFocuser::Init(BuildingQueueManager* buildQueue) {
    const auto& mediator = MC::Instance();
    mediator->GetSingleComponent(this, tutorialController);
    mediator->GetSingleComponent(this, uiController);
    queue.Reset(buildQueue);
    if (TutorialController* controller = tutorialController.Get()) {
        controller->AllTutorialsCompleted.Subscribe(this,
                                                    &TutorialFinishBuildFocuser::HandleAllTutorialsCompleted);
        waitsForSequence_ = true;
    }
}

void TutorialFinishBuildFocuser::HandleAllTutorialsCompleted() {
    if (TutorialController* controller = tutorialController.Get())
        controller->AllTutorialsCompleted.Unsubscribe(
            this, &TutorialFinishBuildFocuser::HandleAllTutorialsCompleted);
    waitsForSequence_ = false;
    if (UIController* ui = uiController.Get()) {
        ui->StateChanged.Subscribe(this, &TutorialFinishBuildFocuser::HandleStateChanged);
        waitsForGameView_ = true;
    }
}

void TutorialFinishBuildFocuser::HandleStateChanged(UIState state) {
    // Other states leave the subscription in place, so a change to Shop, for example, only
    // prolongs the wait.
    if (state != UIState::Game) return;
    // Dropped before the focus call, so later returns to the game view do not ask for another
    // focus.
    if (UIController* ui = uiController.Get())
        ui->StateChanged.Unsubscribe(this, &TutorialFinishBuildFocuser::HandleStateChanged);
    waitsForGameView_ = false;
    if (BuildingQueueManager* buildQueue = queue.Get()) buildQueue->FocusOnNextBuildInQueue();
}

}  // namespace magicshop
