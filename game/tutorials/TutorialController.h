#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/registry/ISingleComponent.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/TutorialDB.h"
#include "game/tutorials/TutorialBase.h"

namespace magicshop {

// Runs the tutorial steps one after another: sets up the step whose number is saved in
// TutorialDB, waits for it to complete, undoes it, advances the saved number and sets up the next;
// after the last step it marks the sequence finished. Progress goes out through the event hub.
// Registers itself (replacing any earlier controller) when created.
class TutorialController : public engine::Component, public ISingleComponent {
public:
    static constexpr std::string_view kNotInitialised =
        "TutorialController has no TutorialDB; Init must run before a tutorial is set up";
    static constexpr const char* kNoStep = "TutorialController has no tutorial step {0}";

    TutorialController() { RequestFrameCalls(0); }

    // Raised once, when the last step completes.
    engine::Event<> AllTutorialsCompleted;

    // Takes TutorialDB and the event hub from the service registry.
    void Init();
    // True once every step is done, or when tutorials are switched off.
    bool IsTutorialsCompleted() const;
    // Undoes the current step (if any) and sets up step `index`.
    void SetupTutorial(int index);

    // The saved number of the current step (0 without a TutorialDB).
    int currentTutorialIndex() const { return tutorialDB ? tutorialDB->tutorialIndex : 0; }
    TutorialBase* CurrentTutorial() const { return currentTutorial.Get(); }
    int TutorialCount() const { return static_cast<int>(tutorials.size()); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings: the steps in order, and whether the sequence runs at all.
    std::vector<engine::Ref<TutorialBase>> tutorials;
    bool isTutorialActive = true;

protected:
    void Awake() override;

    std::shared_ptr<TutorialDB> tutorialDB;
    engine::Ref<TutorialBase> currentTutorial;
    engine::Ref<GameEventSystem> eventSystem;

private:
    // The current step completed and another follows it.
    void AdvanceTutorial();
    // The last step completed.
    void FinishTutorials();
};

}  // namespace magicshop
