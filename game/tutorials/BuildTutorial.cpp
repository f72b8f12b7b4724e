/*
 * Runs a tutorial step that ends when a building is built. Setup prepares the controller, points
 * the hint at it and subscribes to the building's completion and to payments; OnBuilt completes
 * the step, while HideHintAfterPayments drops only the hint. Undo and OnDestroy share
 * UnsubscribeAll, which works from the stored references and not from the controller's current
 * zone.
 */
#include "game/tutorials/BuildTutorial.h"

#include "core/registry/MC.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/tutorials/NavigateArrow.h"

namespace magicshop {

void BuildTutorial::Setup() {
    HintableTutorialBase::Setup();
    BuildingController* controller = buildingController.Get();
    if (controller == nullptr) {
        SkipMisconfigured("buildingController");
        return;
    }
    // Comes before GetBuildingZone, whose null result is read below as already built.
    controller->Setup();
    BuildingZone* zone = controller->GetBuildingZone();
    if (zone == nullptr) {
        InvokeTutorialCompletedCallback();
        return;
    }
    SetTarget(&controller->GetTransform(), {});
    controller->BuiltCallback.Subscribe(this, &BuildTutorial::OnBuilt);
    subscribedController_.Reset(controller);
    zone->ReceivedCallback().Subscribe(this, &BuildTutorial::HideHintAfterPayments);
    subscribedZone_.Reset(zone);
    // Payments are measured against this amount, so coins paid before the step do not count
    // towards hiding the hint.
    startCoinAmount = zone->RemainingCoinAmount();
}

void BuildTutorial::Undo() {
    HintableTutorialBase::Undo();
    HideHint();
    BuildingController* controller = buildingController.Get();
    // The arrow stays on a site that is still open until the next step points elsewhere; a
    // finished station needs no arrow (the sequence may end here, and nothing would stop it).
    if (controller != nullptr && controller->GetBuildingZone() != nullptr) {
        NavigateArrow* navigateArrow = nullptr;
        if (MC::Instance()->GetSingleComponent(this, navigateArrow))
            navigateArrow->StartIndication(&controller->GetTransform(), {});
    }
    UnsubscribeAll();
}

// The station may outlive a step destroyed while it runs.
void BuildTutorial::OnDestroy() {
    UnsubscribeAll();
}

// Clears the references after unsubscribing, so a second call, as when OnDestroy follows Undo,
// finds nothing to do.
void BuildTutorial::UnsubscribeAll() {
    if (BuildingZone* zone = subscribedZone_.Get())
        zone->ReceivedCallback().Unsubscribe(this, &BuildTutorial::HideHintAfterPayments);
    subscribedZone_.Reset();
    if (BuildingController* subscribed = subscribedController_.Get())
        subscribed->BuiltCallback.Unsubscribe(this, &BuildTutorial::OnBuilt);
    subscribedController_.Reset();
}

void BuildTutorial::HideHintAfterPayments() {
    BuildingZone* zone = subscribedZone_.Get();
    if (zone == nullptr) return;
    // With 50 coins missing at the start and coinsToHideHint 10, a remainder of 40 keeps the hint
    // (10 is not more than 10) and 39 hides it.
    if (startCoinAmount - zone->RemainingCoinAmount() > coinsToHideHint) {
        HideHint();
        zone->ReceivedCallback().Unsubscribe(this, &BuildTutorial::HideHintAfterPayments);
        subscribedZone_.Reset();
    }
}

void BuildTutorial::OnBuilt(BuildingLogic*) {
    InvokeTutorialCompletedCallback();
}

void BuildTutorial::Fields(engine::FieldVisitor& visitor) {
    HintableTutorialBase::Fields(visitor);
    engine::Visit(visitor, "buildingController", buildingController);
    engine::Visit(visitor, "coinsToHideHint", coinsToHideHint);
}

}  // namespace magicshop
