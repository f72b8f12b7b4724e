/*
 * Moves through the steps by subscribing to the current step's completion and keeping the position
 * in TutorialDB. Init must come before SetupTutorial, which undoes the old step, subscribes to the
 * new one and sets it up. Completion then leads to AdvanceTutorial, which calls SetupTutorial
 * again, or to FinishTutorials for the last step.
 */
#include "game/tutorials/TutorialController.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void TutorialController::Awake() {
    MC::Instance()->Add<TutorialController>(this, SetMode::Force);
}

void TutorialController::Init() {
    const auto& mediator = MC::Instance();
    mediator->GetSingleComponent(this, tutorialDB);
    mediator->GetSingleComponent(this, eventSystem);
}

bool TutorialController::IsTutorialsCompleted() const {
    if (!isTutorialActive) return true;
    // The saved number runs one past the last step when all are done: with 4 steps, 3 is the last
    // one and 4 means finished.
    return currentTutorialIndex() >= TutorialCount();
}

void TutorialController::SetupTutorial(int index) {
    if (!isTutorialActive) return;
    if (!tutorialDB) {
        engine::Log::Warning(std::string(kNotInitialised));
        return;
    }
    TutorialBase* next =
        index >= 0 && index < TutorialCount() ? tutorials[static_cast<size_t>(index)].Get() : nullptr;
    if (!next) {
        // A wrong index or a destroyed step: nothing to run, and the current step stays.
        engine::Log::Warning(engine::FormatMessage(kNoStep, {std::to_string(index)}));
        return;
    }

    if (tutorialDB->tutorialIndex == 0)
        if (GameEventSystem* hub = eventSystem.Get()) hub->HandleTutorialStart();

    if (TutorialBase* current = currentTutorial.Get()) {
        current->TutorialCompleted.Unsubscribe(this, &TutorialController::AdvanceTutorial);
        // The old step is undone before the new one is set up, so for objects listed by both the
        // new step's states win.
        current->Undo();
    }
    currentTutorial.Reset();

    currentTutorial.Reset(next);
    // The saved number, not `index`, decides which step is last, so callers should pass the saved
    // number.
    if (tutorialDB->tutorialIndex + 1 == TutorialCount())
        next->TutorialCompleted.Subscribe(this, &TutorialController::FinishTutorials);
    else
        next->TutorialCompleted.Subscribe(this, &TutorialController::AdvanceTutorial);
    // Setup comes last because a misconfigured step completes inside it: the handler must already
    // be attached, and the next step may be running on return.
    next->Setup();
}

void TutorialController::AdvanceTutorial() {
    TutorialBase* current = currentTutorial.Get();
    if (!current) return;
    if (GameEventSystem* hub = eventSystem.Get())
        hub->HandleTutorialPartComplete(tutorialDB->tutorialIndex, current->GetGameObject().Name());
    current->TutorialCompleted.Unsubscribe(this, &TutorialController::AdvanceTutorial);
    ++tutorialDB->tutorialIndex;
    SetupTutorial(tutorialDB->tutorialIndex);
}

void TutorialController::FinishTutorials() {
    TutorialBase* current = currentTutorial.Get();
    if (!current) return;
    current->TutorialCompleted.Unsubscribe(this, &TutorialController::FinishTutorials);
    // Saved before the event goes out, so its handlers already see IsTutorialsCompleted return
    // true.
    tutorialDB->tutorialIndex = TutorialCount();
    current->Undo();
    AllTutorialsCompleted.Invoke();
    if (GameEventSystem* hub = eventSystem.Get()) hub->HandleTutorialComplete();
}

void TutorialController::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "tutorials", tutorials);
    engine::Visit(visitor, "isTutorialActive", isTutorialActive);
}

}  // namespace magicshop
