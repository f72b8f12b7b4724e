/*
 * Brings up the level's parts in a fixed order: cashbox coins, the level's own registration, the
 * player, an unfinished tutorial, the buildings and last the customers. GameStart calls Setup
 * after the saved game is loaded and the tutorials are initialised, and applies the saved upgrade
 * levels afterwards. A missing player or customer manager is logged and the rest still runs.
 */
#include "game/bootstrap/Level.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/LevelRules.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/customers/NpcManager.h"
#include "game/customers/TransactionModelsCreator.h"
#include "game/production/BuildingQueueManager.h"
#include "game/upgrades/UpgradeController.h"
#include "game/tutorials/TutorialController.h"

namespace magicshop {

void Level::Setup() {
    const auto& mediator = MC::Instance();
    CashboxCoinStorage* coinStorage = nullptr;
    if (mediator->GetSingleComponent(this, coinStorage)) coinStorage->Setup();
    mediator->Add<Level>(this, SetMode::None);
    // After the level: the cashbox queue it makes later looks the level up.
    transactionModelsCreator = std::make_shared<TransactionModelsCreator>();
    mediator->Add<TransactionModelsCreator>(transactionModelsCreator, SetMode::None);
    if (Player* player = levelObjects.player.Get()) {
        player->Setup();
    } else {
        engine::Log::Warning("Level has no player; nothing will move");
    }
    BuildingQueueManager* buildQueue = nullptr;
    mediator->GetSingleComponent(this, buildQueue);
    TutorialController* tutorials = nullptr;
    // The tutorial index is usable here because GameStart has already called Init on the
    // controller. Once the tutorials are completed, neither a step nor the focuser is set up.
    if (mediator->GetSingleComponent(this, tutorials) && !tutorials->IsTutorialsCompleted()) {
        tutorials->SetupTutorial(tutorials->currentTutorialIndex());
        finishBuildFocuser = std::make_unique<TutorialFinishBuildFocuser>();
        finishBuildFocuser->Init(buildQueue);
    }
    if (buildQueue) {
        // The rules are checked before the queue sets up its buildings.
        CheckRules(*buildQueue);
        SetupAllBuildings(buildQueue);
    }
    if (NpcManager* npcManager = levelObjects.npcManager.Get()) {
        npcManager->Setup();
    } else {
        engine::Log::Warning(NoNpcManager);
    }
}

void Level::CheckRules(const BuildingQueueManager& buildQueue) {
    const auto& mediator = MC::Instance();
    UpgradeController* upgrades = nullptr;
    // The upgrade controller is optional here: if none is found, the pointer stays null and is
    // handed to the checks as such.
    mediator->GetSingleComponent(this, upgrades, false);
    LevelRules::CheckStations(GetScene(), buildQueue, upgrades);
    std::shared_ptr<LevelDB> levelDb;
    std::shared_ptr<UpgradeDB> upgradeDb;
    // Saved ids are compared only when both records are present; the station check above runs
    // either way.
    if (mediator->GetSingleComponent(this, levelDb, false) && mediator->GetSingleComponent(this, upgradeDb, false) &&
        levelDb && upgradeDb)
        LevelRules::CheckSavedIds(*levelDb, *upgradeDb, buildQueue, upgrades);
}

void Level::SetupAllBuildings(BuildingQueueManager* buildQueue) {
    buildQueue->Init();
    buildQueue->SetupBuildingsInQueue();
}

void Level::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "levelObjects", levelObjects);
}

}  // namespace magicshop
