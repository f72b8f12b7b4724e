#pragma once
#include <memory>
#include <string_view>

#include "core/registry/ISingleComponent.h"
#include "engine/scene/Component.h"
#include "game/bootstrap/LevelObjects.h"
#include "game/tutorials/TutorialFinishBuildFocuser.h"

namespace magicshop {

class BuildingQueueManager;
class TransactionModelsCreator;

// The level of the scene. The start sequence sets it up once: the cashbox coin stack, then it
// registers itself and the customers' transaction models, sets up the player, the current
// tutorial step (while tutorials remain), every building in queue order and last the customer
// manager.
class Level : public engine::Component, public ISingleComponent {
public:
    static constexpr std::string_view NoNpcManager = "Level has no npcManager; no customer will come";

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

    // Turns the camera to the next site once the last tutorial is done; lives with the level.
    std::unique_ptr<TutorialFinishBuildFocuser> finishBuildFocuser;
    // Registered for the customers; the level keeps it for its own life.
    std::shared_ptr<TransactionModelsCreator> transactionModelsCreator;
};

}  // namespace magicshop
