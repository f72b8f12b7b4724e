#pragma once
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/production/BuildingController.h"

namespace magicshop {

// The base of every tutorial step. While a step runs, the objects it lists are hidden or shown and
// its buildings are brought into play; the step raises TutorialCompleted once its goal is reached.
// Steps override Setup and Undo and run the base operations as part of their own.
class TutorialBase : public engine::Component {
public:
    static constexpr const char* kMisconfigured = "Tutorial step {0} has no {1}; the step is skipped";

    ~TutorialBase() override = default;

    // The step reports that its goal is reached.
    engine::Event<> TutorialCompleted;

    // Hides disabledObjects, then shows enabledObjects, then sets up controllersToSetup in list
    // order (a building already set up ignores the call).
    virtual void Setup();
    // Hides enabledObjects, then shows disabledObjects. Buildings stay as they are.
    virtual void Undo();

    void Fields(engine::FieldVisitor& visitor) override;

    // A label for the level's author; the system does not read it.
    std::string tutorialName;

protected:
    TutorialBase() { RequestFrameCalls(0); }

    // Raises TutorialCompleted when it has subscribers.
    void InvokeTutorialCompletedCallback();
    // A step whose level fields leave its goal out of reach: one warning naming the step's object
    // and what is missing, then the step completes, so that the sequence never waits for ever.
    void SkipMisconfigured(const char* missing);

    // Editor settings.
    std::vector<engine::Ref<engine::GameObject>> disabledObjects;
    std::vector<engine::Ref<engine::GameObject>> enabledObjects;
    std::vector<engine::Ref<BuildingController>> controllersToSetup;
};

}  // namespace magicshop
