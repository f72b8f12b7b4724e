#pragma once
#include <vector>

#include "core/registry/ISingleComponent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/CameraController.h"
#include "game/production/BuildingController.h"

namespace magicshop {

// Opens the building sites one at a time, in the order of controllersQueue. At level start every
// station already paid for is built at once and the first unpaid one gets its site; the stations
// after it stay hidden. Each completion opens the next site and turns the camera to it.
// Registers itself (keeping any earlier manager) when created.
class BuildingQueueManager : public engine::Component, public ISingleComponent {
public:
    BuildingQueueManager() { RequestFrameCalls(0); }

    // Takes the camera controller from the service registry.
    void Init();
    // Hides every station, then sets up the paid ones and the first unpaid one.
    void SetupBuildingsInQueue();
    // The controller after `controller` in the queue; null after the last (or for one not in it).
    BuildingController* GetNextQueueBuildingController(const BuildingController* controller) const;
    // Sets `controller` up and follows the queue from it to the next site to open.
    void SetupCurrentlyBuildingController(BuildingController* controller);
    // Turns the camera to the current site for focusDuration seconds, without forcing.
    void FocusOnNextBuildInQueue();

    BuildingController* CurrentControllerInQueue() const { return currentControllerInQueue.Get(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    std::vector<engine::Ref<BuildingController>> controllersQueue;
    float focusDuration = 0;

protected:
    void Awake() override;

    engine::Ref<CameraController> cameraController;
    engine::Ref<BuildingController> currentControllerInQueue;

private:
    void Focus(BuildingController* controller);
};

}  // namespace magicshop
