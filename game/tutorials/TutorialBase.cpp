/*
 * Switches a step's listed objects on and off around its run and gives derived steps one way to
 * report completion, whether the goal was reached or the step had to be skipped.
 */
#include "game/tutorials/TutorialBase.h"

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {
namespace {
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    // Empty refs are passed over, so a gap in an editor list does not stop the rest.
    for (const engine::Ref<engine::GameObject>& ref : objects)
        if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}
}  // namespace

void TutorialBase::Setup() {
    ShowAll(disabledObjects, false);
    // Showing comes second, so an object in both lists ends up shown.
    ShowAll(enabledObjects, true);
    for (const engine::Ref<BuildingController>& ref : controllersToSetup)
        if (BuildingController* controller = ref.Get()) controller->Setup();
}

void TutorialBase::Undo() {
    // States are forced, not restored: an object in disabledObjects that was hidden before Setup
    // is shown afterwards.
    ShowAll(enabledObjects, false);
    ShowAll(disabledObjects, true);
}

void TutorialBase::InvokeTutorialCompletedCallback() {
    if (TutorialCompleted.HasSubscribers()) TutorialCompleted.Invoke();
}

void TutorialBase::SkipMisconfigured(const char* missing) {
    // The warning goes first, because completing may already undo this step and start the next.
    engine::Log::Warning(engine::FormatMessage(kMisconfigured, {GetGameObject().Name(), missing}));
    InvokeTutorialCompletedCallback();
}

void TutorialBase::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "disabledObjects", disabledObjects);
    engine::Visit(visitor, "enabledObjects", enabledObjects);
    engine::Visit(visitor, "controllersToSetup", controllersToSetup);
    engine::Visit(visitor, "tutorialName", tutorialName);
}

}  // namespace magicshop
