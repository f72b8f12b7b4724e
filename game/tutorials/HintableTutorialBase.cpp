/*
 * Splits a tutorial hint between two services looked up at each call: the arrow that marks the
 * target and the camera that turns to it.
 */
#include "game/tutorials/HintableTutorialBase.h"

#include "core/registry/MC.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/bootstrap/CameraController.h"
#include "game/tutorials/NavigateArrow.h"

namespace magicshop {

void HintableTutorialBase::SetTarget(engine::Transform* target, engine::Vector3 offset) {
    const auto& mediator = MC::Instance();
    NavigateArrow* navigateArrow = nullptr;
    CameraController* cameraController = nullptr;
    // The two lookups are tested separately, so without one service the other still gives its half
    // of the hint.
    mediator->GetSingleComponent(this, navigateArrow);
    mediator->GetSingleComponent(this, cameraController);
    if (navigateArrow) navigateArrow->StartIndication(target, offset);
    if (cameraController) cameraController->FocusCamera(target, focusDuration, true);
}

void HintableTutorialBase::HideHint() {
    NavigateArrow* navigateArrow = nullptr;
    // Only the arrow stops; a camera focus already begun is not cancelled here.
    if (MC::Instance()->GetSingleComponent(this, navigateArrow)) navigateArrow->StopIndication();
}

void HintableTutorialBase::Fields(engine::FieldVisitor& visitor) {
    TutorialBase::Fields(visitor);
    engine::Visit(visitor, "focusDuration", focusDuration);
}

}  // namespace magicshop
