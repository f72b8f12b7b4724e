#include "game/bootstrap/GameStart.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "game/bootstrap/IAdController.h"
#include "game/bootstrap/IAnalyticsController.h"
#include "game/bootstrap/LocalDB.h"
#include "game/tutorials/NavigateArrow.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/ResourcesWalletTracker.h"
#include "game/ui/WalletTracker.h"
#include "game/upgrades/UpgradeController.h"

namespace magicshop {

void GameStart::Start() {
    GameEventSystem* eventSystem = nullptr;
    MC::Instance()->GetSingleComponent(this, eventSystem);
    InitData();
    InitLevelControllers(eventSystem);
    InitLevel();
    InitUI();
    InitAnalytics();
    InitAd();
}

void GameStart::InitData() {
    LocalDB* localDb = nullptr;
    if (MC::Instance()->GetSingleComponent(this, localDb)) localDb->InitData();
}

void GameStart::InitLevelControllers(GameEventSystem* eventSystem) {
    JoystickListener* listener = joystickListener.Get();
    if (listener == nullptr) {
        engine::Log::Warning("GameStart has no joystick listener; the joystick moves nothing");
        return;
    }
    listener->eventSystem.Reset(eventSystem);
    listener->isSetuped = true;
}

void GameStart::InitLevel() {
    const auto& mediator = MC::Instance();
    // The arrow finds the player; the tutorials find their saved progress and the hub.
    NavigateArrow* arrow = nullptr;
    if (mediator->GetSingleComponent(this, arrow)) arrow->Setup();
    TutorialController* tutorials = nullptr;
    if (mediator->GetSingleComponent(this, tutorials)) tutorials->Init();
    Level* sceneLevel = level.Get();
    if (sceneLevel == nullptr) {
        engine::Log::Warning("GameStart has no level; the level is not set up");
        return;
    }
    sceneLevel->Setup();
    // The saved upgrade levels are applied once the level's objects have registered theirs.
    UpgradeController* upgrades = nullptr;
    if (MC::Instance()->GetSingleComponent(this, upgrades)) upgrades->Init();
}

void GameStart::InitUI() {
    // Both counters read the player's record, which the saved game registered in InitData.
    WalletTracker* coins = nullptr;
    if (MC::Instance()->GetSingleComponent(this, coins)) coins->Init();
    ResourcesWalletTracker* carried = nullptr;
    if (MC::Instance()->GetSingleComponent(this, carried)) carried->Init();
}

// Analytics and advertising live in the services layer above the game; their controllers
// register under the game's interfaces for this.
void GameStart::InitAnalytics() {
    IAnalyticsController* analytics = nullptr;
    if (MC::Instance()->GetSingleComponent(this, analytics)) analytics->Init();
}

void GameStart::InitAd() {
    IAdController* ads = nullptr;
    if (MC::Instance()->GetSingleComponent(this, ads)) ads->Init();
}

void GameStart::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "level", level);
    engine::Visit(visitor, "joystickListener", joystickListener);
}

}  // namespace magicshop
