#pragma once
#include <memory>

#include "core/registry/ISingleComponent.h"
#include "engine/scene/Component.h"
#include "game/bootstrap/LevelObjects.h"
#include "game/tutorials/TutorialFinishBuildFocuser.h"

namespace magicshop {

class BuildingQueueManager;
class TransactionModelsCreator;

// The level of the scene. The start sequence sets it up once: it registers itself, sets up the
// player, the current tutorial step (while tutorials remain) and every building in queue order.
class Level : public engine::Component, public ISingleComponent {
public:
    Level() { RequestFrameCalls(0); }

    void Setup();
    // The build queue's set-up, then every station already paid for is built and the next site opens.
    void SetupAllBuildings(BuildingQueueManager* buildQueue);

    const LevelObjects& GetLevelObjects() const { return levelObjects; }

    // Editor setting.
    LevelObjects levelObjects;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    // The level's design rules and the saved ids it no longer has, logged once (LevelRules).
    void CheckRules(const BuildingQueueManager& buildQueue);

    // The shelf and cashbox models customers use; registered by Setup, kept for the level's life.
    std::shared_ptr<TransactionModelsCreator> transactionModels;
    // Turns the camera to the next site once the last tutorial is done; lives with the level.
    std::unique_ptr<TutorialFinishBuildFocuser> finishBuildFocuser;
};

}  // namespace magicshop
