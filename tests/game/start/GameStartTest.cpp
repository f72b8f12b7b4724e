#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "core/registry/MC.h"
#include "engine/camera/Camera.h"
#include "engine/input/Joystick.h"
#include "engine/input/ScriptSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Storage.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/GameStart.h"
#include "game/bootstrap/JoystickListener.h"
#include "game/bootstrap/Level.h"
#include "game/bootstrap/LocalDB.h"
#include "game/player/Player.h"
#include "game/upgrades/PlayerSpeedUpgrade.h"
#include "game/upgrades/UpgradeController.h"

namespace {

using namespace magicshop;

// The scene's start objects as the level authors them: the hub and the saved game's owner, the
// joystick and its listener, the level with its player, and GameStart pointing at the level and
// the listener. A fresh registry and an empty data directory.
class StartSequence : public ::testing::Test {
protected:
    StartSequence() : harness(0.02f) {
        MC::RemoveInstance();
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-start-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        engine::Storage::SetPersistentDataPath(directory);

        engine::Scene& scene = harness.GetScene();
        scene.MakeActive();
        scene.AddSystem<engine::PhysicsWorld>();
        engine::GameObject* systems = scene.CreateGameObject("GameSystems");
        hub = systems->AddComponent<GameEventSystem>();
        systems->AddComponent<LocalDB>();
        joystick = scene.CreateGameObject("Joystick")->AddComponent<engine::Joystick>();
        joystick->AddSource(script);
        listener = systems->AddComponent<JoystickListener>();
        listener->joystick.Reset(joystick);

        engine::GameObject* camera = scene.CreateGameObject("Main Camera");
        camera->SetTag(engine::Camera::kMainCameraTag);
        camera->AddComponent<engine::Camera>();

        engine::GameObject* levelObject = scene.CreateGameObject("Level");
        level = levelObject->AddComponent<Level>();
        engine::GameObject* playerObject = scene.CreateGameObject("Player", levelObject->transform());
        body = playerObject->AddComponent<engine::Rigidbody>();
        player = playerObject->AddComponent<Player>();
        player->rb.Reset(body);
        level->levelObjects.player.Reset(player);

        // The level's upgrade pool: the player's speed, level 0 at 4 units per second.
        upgrades = systems->AddComponent<UpgradeController>();
        speedUpgrade = std::make_shared<PlayerSpeedUpgrade>();
        speedUpgrade->playerUpgradesData[0] = {4, 20, 1, 0};
        upgrades->upgrades.emplace_back(speedUpgrade);

        start = systems->AddComponent<GameStart>();
        start->level.Reset(level);
        start->joystickListener.Reset(listener);
    }
    ~StartSequence() override {
        MC::RemoveInstance();
        engine::Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(directory);
    }

    template <typename T>
    bool Registered() {
        T* found = nullptr;
        return MC::Instance()->GetSingleComponent(static_cast<const GameStart*>(nullptr), found, false);
    }
    template <typename T>
    std::shared_ptr<T> Record() {
        std::shared_ptr<T> found;
        MC::Instance()->GetSingleComponent(static_cast<const GameStart*>(nullptr), found, false);
        return found;
    }

    engine::SceneHarness harness;
    std::string directory;
    std::shared_ptr<engine::ScriptSource> script = std::make_shared<engine::ScriptSource>();
    GameEventSystem* hub = nullptr;
    engine::Joystick* joystick = nullptr;
    JoystickListener* listener = nullptr;
    Level* level = nullptr;
    engine::Rigidbody* body = nullptr;
    Player* player = nullptr;
    UpgradeController* upgrades = nullptr;
    std::shared_ptr<PlayerSpeedUpgrade> speedUpgrade;
    GameStart* start = nullptr;
};

TEST_F(StartSequence, AFirstStartRunsOnDefaultDataAndSetsTheLevelUp) {
    EXPECT_FALSE(listener->isSetuped);
    EXPECT_FALSE(Registered<Level>());
    harness.Step();

    // The saved game's records are registered, made with their defaults.
    for (bool found : {Record<LevelDB>() != nullptr, Record<PlayerDB>() != nullptr,
                       Record<TutorialDB>() != nullptr, Record<UpgradeDB>() != nullptr})
        EXPECT_TRUE(found);
    EXPECT_EQ(Record<TutorialDB>()->tutorialIndex, 0);
    // The listener has the hub; the level registered itself; the player is set up, and its speed
    // upgrade's first level is saved and applied to its record.
    EXPECT_TRUE(listener->isSetuped);
    EXPECT_EQ(listener->eventSystem.Get(), hub);
    EXPECT_TRUE(Registered<Level>());
    ASSERT_NE(player->AnimatorEvents(), nullptr);
    EXPECT_FLOAT_EQ(Record<PlayerDB>()->speed, 4);
    int saved = -1;
    EXPECT_TRUE(Record<UpgradeDB>()->upgradeLvls.TryGetValue(speedUpgrade->Id(), saved));
    EXPECT_EQ(saved, 0);
}

TEST_F(StartSequence, RunsOnceAndThenTheJoystickMovesThePlayer) {
    harness.Step();
    auto events = player->SharedAnimatorEvents();
    script->Hold({0, 1}, 0.5);
    harness.StepFrames(40);
    // Half a second at full stick and speed 4; the start did not run again (same events object).
    EXPECT_NEAR(player->GetTransform().Position().z, 2.0f, 0.09f);
    EXPECT_EQ(player->SharedAnimatorEvents(), events);
    EXPECT_EQ(hub->UpdateJoystickDragCallback.SubscriberCount(), 1u);
}

TEST_F(StartSequence, ThePauseWritesTheGameStartedFrom) {
    harness.Step();
    harness.GetScene().ApplicationPause(true);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(directory) / "vemraconfig.slsy"));
}

TEST_F(StartSequence, MissingPartsAreReportedAndTheRestStillRuns) {
    start->level.Reset();
    start->joystickListener.Reset();
    harness.Step();
    EXPECT_TRUE(harness.GetLog().Contains(engine::LogLevel::Warning,
                                          "GameStart has no level; the level is not set up"));
    EXPECT_TRUE(harness.GetLog().Contains(engine::LogLevel::Warning,
                                          "GameStart has no joystick listener; the joystick moves nothing"));
    EXPECT_NE(Record<PlayerDB>(), nullptr);  // the saved game was still loaded
    EXPECT_FALSE(listener->isSetuped);
}

TEST_F(StartSequence, ALevelWithoutItsPlayerSaysSo) {
    level->levelObjects.player.Reset();
    harness.Step();
    EXPECT_TRUE(
        harness.GetLog().Contains(engine::LogLevel::Warning, "Level has no player; nothing will move"));
    EXPECT_TRUE(Registered<Level>());
}

}  // namespace
