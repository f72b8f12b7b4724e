#pragma once
#include "engine/scene/Ref.h"
#include "game/production/BuildingQueueManager.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIState.h"

namespace magicshop {

// Once the whole tutorial sequence is done, turns the camera to the next building to pay for, at
// the first moment the player is back in the game view (the sequence may end inside the shop).
// A plain object: its owner keeps it alive while it waits; it unsubscribes when destroyed.
class TutorialFinishBuildFocuser {
public:
    TutorialFinishBuildFocuser() = default;
    TutorialFinishBuildFocuser(const TutorialFinishBuildFocuser&) = delete;
    TutorialFinishBuildFocuser& operator=(const TutorialFinishBuildFocuser&) = delete;
    ~TutorialFinishBuildFocuser();

    // Takes the tutorial controller and the interface controller from the service registry,
    // keeps the queue, and waits for the end of the sequence.
    void Init(BuildingQueueManager* buildQueue);

    engine::Ref<TutorialController> tutorialController;
    engine::Ref<UIController> uiController;
    engine::Ref<BuildingQueueManager> queue;

private:
    void HandleAllTutorialsCompleted();
    void HandleStateChanged(UIState state);

    bool waitsForSequence_ = false;
    bool waitsForGameView_ = false;
};

}  // namespace magicshop
