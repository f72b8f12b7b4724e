/*
 * Opens the shop's stations one after another in the order of controllersQueue.
 * SetupBuildingsInQueue hides all of them, sets up the paid ones at the front and hands the first
 * unpaid one to SetupCurrentlyBuildingController, which waits for it to be built before opening
 * the next and turning the camera there. Awake registers the manager, and Init has to fetch the
 * camera controller before any focusing has an effect.
 */
#include "game/production/BuildingQueueManager.h"

#include <functional>
#include <memory>

#include "core/registry/MC.h"
#include "engine/base/Event.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

void BuildingQueueManager::Awake() {
    MC::Instance()->Add<BuildingQueueManager>(this, SetMode::None);
}

void BuildingQueueManager::Init() {
    MC::Instance()->GetSingleComponent<CameraController>(this, cameraController);
}

void BuildingQueueManager::SetupBuildingsInQueue() {
    // A separate pass over the whole queue, because the loop below stops at the first unpaid
    // station and would leave later ones visible.
    for (const engine::Ref<BuildingController>& entry : controllersQueue)
        if (BuildingController* controller = entry.Get()) controller->DisableBuildingLogic();

    for (const engine::Ref<BuildingController>& entry : controllersQueue) {
        BuildingController* controller = entry.Get();
        if (controller == nullptr) continue;
        // With 0, 0, 50 and 20 coins missing, the first two stations are set up as built, the
        // third opens its site, and the fourth stays hidden until the third is finished.
        if (controller->GetRemainingCoinsToBuild() > 0) {
            SetupCurrentlyBuildingController(controller);
            return;
        }
        controller->Setup();
    }
}

BuildingController* BuildingQueueManager::GetNextQueueBuildingController(
    const BuildingController* controller) const {
    for (size_t i = 0; i < controllersQueue.size(); ++i) {
        // The null check keeps a null argument from matching an entry whose controller has been
        // destroyed. If a controller is listed twice, its first place counts.
        if (controllersQueue[i].Get() != controller || controller == nullptr) continue;
        return i + 1 < controllersQueue.size() ? controllersQueue[i + 1].Get() : nullptr;
    }
    return nullptr;
}

void BuildingQueueManager::SetupCurrentlyBuildingController(BuildingController* controller) {
    while (controller != nullptr) {
        controller->Setup();
        currentControllerInQueue.Reset(controller);
        BuildingController* next = GetNextQueueBuildingController(controller);
        if (next == nullptr) return;
        // Asked after Setup. A paid station has already raised BuiltCallback inside Setup, too
        // early for a subscription made here, so the loop simply moves on to the next one.
        if (controller->GetRemainingCoinsToBuild() > 0) {
            // The site of `controller` is open: the next one waits for it to be built. The
            // station is never un-built, so the handler runs at most once.
            engine::Ref<BuildingQueueManager> self(this);
            engine::Ref<BuildingController> nextRef(next);
            // Shared because the handler needs its own token to unsubscribe, yet the token only
            // exists once Subscribe has returned; both sides see the value filled in afterwards.
            auto token = std::make_shared<engine::EventToken>();
            engine::Ref<BuildingController> currentRef(controller);
            *token = controller->BuiltCallback.Subscribe(
                std::function<void(BuildingLogic*)>([self, nextRef, currentRef, token](BuildingLogic*) {
                    if (BuildingController* built = currentRef.Get())
                        built->BuiltCallback.Unsubscribe(*token);
                    BuildingQueueManager* manager = self.Get();
                    BuildingController* following = nextRef.Get();
                    if (manager == nullptr || following == nullptr) return;
                    manager->SetupCurrentlyBuildingController(following);
                    manager->Focus(following);
                }));
            return;
        }
        controller = next;
    }
}

void BuildingQueueManager::FocusOnNextBuildInQueue() {
    Focus(currentControllerInQueue.Get());
}

void BuildingQueueManager::Focus(BuildingController* controller) {
    CameraController* camera = cameraController.Get();
    // Focusing is optional: without a camera or a station the queue works on unchanged.
    if (camera == nullptr || controller == nullptr) return;
    camera->FocusCamera(controller->transform(), focusDuration, false);
}

void BuildingQueueManager::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "controllersQueue", controllersQueue);
    engine::Visit(visitor, "focusDuration", focusDuration);
}

}  // namespace magicshop
