#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/camera/Camera.h"
#include "engine/input/Joystick.h"
#include "engine/input/ScriptSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Storage.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Text.h"
#include "game/bootstrap/GameStart.h"
#include "game/bootstrap/IAdController.h"
#include "game/bootstrap/IAnalyticsController.h"
#include "game/bootstrap/JoystickListener.h"
#include "game/bootstrap/Level.h"
#include "game/bootstrap/LocalDB.h"
#include "game/player/Player.h"
#include "game/ui/ResourcesWalletTracker.h"
#include "game/ui/WalletTracker.h"
#include "game/upgrades/PlayerSpeedUpgrade.h"
#include "game/upgrades/UpgradeController.h"

namespace {

using namespace magicshop;

// Stand-ins for the services' controllers, which register under the game's interfaces as the
// real ones do. Each notes its call, together with what the earlier steps had done by then.
struct StartProbe {
    std::vector<std::string> calls;
    engine::Text* coinText = nullptr;
};

class ProbeAnalyticsController final : public engine::Component, public IAnalyticsController {
public:
    StartProbe* probe = nullptr;
    void Init() override { probe->calls.push_back("analytics, coins shown: " + probe->coinText->GetText()); }

protected:
    void Awake() override { MC::Instance()->Add<IAnalyticsController>(this, SetMode::Force); }
};

class ProbeAdController final : public engine::Component, public IAdController {
public:
    StartProbe* probe = nullptr;
    void Init() override { probe->calls.push_back("ads"); }

protected:
    void Awake() override { MC::Instance()->Add<IAdController>(this, SetMode::None); }
};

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
    // The screen interface's counters and the services, all but the one named by Missing().
    void SetUp() override {
        engine::Scene& scene = harness.GetScene();
        const std::string missing = Missing();
        engine::GameObject* coinsObject = scene.CreateGameObject("Coins");
        coinText = scene.CreateGameObject("Text", coinsObject->transform())->AddComponent<engine::Text>();
        probe.coinText = coinText;
        if (missing != "WalletTracker") {
            wallet = coinsObject->AddComponent<WalletTracker>();
            wallet->walletText.Reset(coinText);
        }
        if (missing != "ResourcesWalletTracker")
            carried = scene.CreateGameObject("Counters")->AddComponent<ResourcesWalletTracker>();
        engine::GameObject* services = scene.CreateGameObject("Services");
        if (missing != "IAnalyticsController") {
            analytics = services->AddComponent<ProbeAnalyticsController>();
            analytics->probe = &probe;
        }
        if (missing != "IAdController") {
            ads = services->AddComponent<ProbeAdController>();
            ads->probe = &probe;
        }
    }
    virtual std::string Missing() const { return ""; }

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
    StartProbe probe;
    engine::Text* coinText = nullptr;
    WalletTracker* wallet = nullptr;
    ResourcesWalletTracker* carried = nullptr;
    ProbeAnalyticsController* analytics = nullptr;
    ProbeAdController* ads = nullptr;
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

TEST_F(StartSequence, TheCountersAnalyticsAndAdvertisingStartLastAndInThatOrder) {
    harness.Step();
    // The coin counter showed the loaded coins before analytics started; advertising came last.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"analytics, coins shown: 0", "ads"}));
    Record<PlayerDB>()->coins.SetValue(7);
    EXPECT_EQ(coinText->GetText(), "7");  // the counter follows the player's record
    harness.StepFrames(10);
    EXPECT_EQ(probe.calls.size(), 2u);  // nothing runs twice
}

// A scene without one of the counters or services: the registry's warning names what was looked
// up, and the steps after it still run.
struct MissingCase {
    const char* missing;
    std::vector<std::string> calls;
};

class StartSequenceWithout : public StartSequence, public ::testing::WithParamInterface<MissingCase> {
protected:
    std::string Missing() const override { return GetParam().missing; }
};

TEST_P(StartSequenceWithout, ReportsTheMissingPartAndRunsTheLaterSteps) {
    harness.Step();
    EXPECT_TRUE(harness.GetLog().Contains(
        engine::LogLevel::Warning,
        "Object of type magicshop::" + Missing() + " was not found in the Mediator."));
    EXPECT_EQ(probe.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    EachPart, StartSequenceWithout,
    ::testing::Values(MissingCase{"WalletTracker", {"analytics, coins shown: ", "ads"}},
                      MissingCase{"ResourcesWalletTracker", {"analytics, coins shown: 0", "ads"}},
                      MissingCase{"IAnalyticsController", {"ads"}},
                      MissingCase{"IAdController", {"analytics, coins shown: 0"}}),
    [](const ::testing::TestParamInfo<MissingCase>& test) { return std::string(test.param.missing); });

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
