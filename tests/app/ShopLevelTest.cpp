#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/RunEnd.h"
#include "core/debug/DM.h"
#include "core/debug/DebugOverlayToggle.h"
#include "core/registry/MC.h"
#include "engine/base/Clock.h"
#include "engine/base/DevicePlatform.h"
#include "engine/base/LogCapture.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/player/Player.h"
#include "game/production/BuildingQueueManager.h"
#include "game/tutorials/NavigateArrow.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/ResourcesWalletTracker.h"
#include "game/ui/WalletTracker.h"
#include "game/upgrades/UpgradeController.h"
#include "kit/resources/ResourceType.h"

namespace {

using namespace magicshop;

// The shop level built into the program, run in process for a few frames as a headless mobile run.
class ShopLevel : public ::testing::Test {
protected:
    ShopLevel() {
        MC::RemoveInstance();
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-level-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        options.headless = true;
        options.mobile = true;
        options.dataDir = directory;
        session = std::make_unique<app::GameSession>(options, clock);
    }
    ~ShopLevel() override {
        session.reset();
        MC::RemoveInstance();
        engine::DevicePlatform::Set(engine::DevicePlatform::Kind::Desktop);
        engine::Storage::SetPersistentDataPath("");
        std::filesystem::remove_all(directory);
    }

    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(1.0 / 60.0);
            session->Step();
        }
    }
    template <typename T>
    T* Registered() {
        T* found = nullptr;
        MC::Instance()->GetSingleComponent(static_cast<const ShopLevel*>(nullptr), found, false);
        return found;
    }

    // The next run of the game on the same data directory.
    void Restart() {
        session.reset();
        MC::RemoveInstance();
        session = std::make_unique<app::GameSession>(options, clock);
    }
    std::string SavedGame() const {
        std::string text;
        engine::Storage::ReadAllText(engine::Storage::Combine(directory, "vemraconfig.slsy"), text);
        return text;
    }

    engine::LogCapture log;
    std::string directory;
    app::AppOptions options;
    std::shared_ptr<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
    std::unique_ptr<app::GameSession> session;
};

TEST_F(ShopLevel, TheStartSequenceFindsEveryPartItLooksUp) {
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    StepFrames(3);
    // Every lookup of the start sequence (the counters, analytics, advertising, the upgrade
    // pool) found what the level file registered.
    for (const std::string& warning : log.Texts(engine::LogLevel::Warning))
        EXPECT_EQ(warning.find("was not found in the Mediator"), std::string::npos) << warning;

    // The coin counter shows the player's coins and follows them.
    WalletTracker* coins = Registered<WalletTracker>();
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(coins->walletText.IsAlive());
    auto* player = Registered<PlayerDB>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(coins->walletText.Get()->GetText(), std::to_string(player->coins.Value()));
    player->coins.SetValue(player->coins.Value() + 5);
    EXPECT_EQ(coins->walletText.Get()->GetText(), std::to_string(player->coins.Value()));

    // The carried-items counters cover the shop's goods.
    ResourcesWalletTracker* carried = Registered<ResourcesWalletTracker>();
    ASSERT_NE(carried, nullptr);
    for (const char* kind : {"MagicBook", "MagicPotion", "MagicBroom"})
        EXPECT_TRUE(carried->ResourceWallets().Contains(ResourceType(kind))) << kind;

    // The upgrade pool holds the eleven upgrade assets; those of the parts the level has so far (the
    // player's speed and capacity) have their levels saved.
    auto* pool = Registered<UpgradeController>();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->upgrades.size(), 11u);
    for (const auto& upgrade : pool->upgrades) EXPECT_TRUE(upgrade);
    auto* saved = Registered<UpgradeDB>();
    ASSERT_NE(saved, nullptr);
    EXPECT_GE(saved->upgradeLvls.Count(), 2u);

    // The player carries a backpack with the capacity its upgrade gives, reached by its interacter.
    Player* shopkeeper = Registered<Player>();
    ASSERT_NE(shopkeeper, nullptr);
    ASSERT_NE(shopkeeper->Backpack(), nullptr);
    ASSERT_NE(shopkeeper->GetInteracter(), nullptr);
    EXPECT_EQ(shopkeeper->Backpack()->Capacity(), player->capacity);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Player has no backpack."), 0);

    // The arrow, the tutorials and the build queue of the level were found and set up: a new game
    // starts at the first tutorial step.
    ASSERT_NE(Registered<NavigateArrow>(), nullptr);
    TutorialController* tutorials = Registered<TutorialController>();
    ASSERT_NE(tutorials, nullptr);
    EXPECT_FALSE(tutorials->IsTutorialsCompleted());
    EXPECT_EQ(tutorials->currentTutorialIndex(), 0);
    // The level keeps its design rules.
    for (const std::string& line : log.Texts(engine::LogLevel::Error))
        EXPECT_EQ(line.find("Level rule:"), std::string::npos) << line;
    EXPECT_NE(Registered<BuildingQueueManager>(), nullptr);
}

TEST_F(ShopLevel, TheDebugMenuWaitsInTheDeveloperOverlayWithTheGamesRows) {
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "DM not found."), 0);
    DM* menu = DM::Instance();
    ASSERT_NE(menu, nullptr);

    // The customer manager, the coin aggregator and the floor changer each added their row.
    std::map<std::string, DMItem*> rows;
    for (const auto& [id, row] : menu->Items()) {
        ASSERT_TRUE(row.IsAlive());
        ASSERT_TRUE(row.Get()->labelText.IsAlive());
        rows[row.Get()->labelText.Get()->GetText()] = row.Get();
    }
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& [label, button] : std::map<std::string, std::string>{
             {"Spawn npc", "Spawn"}, {"Add 100 coins", "Add"}, {"Floor view", "Apply floor index"}}) {
        SCOPED_TRACE(label);
        ASSERT_EQ(rows.count(label), 1u);
        ASSERT_TRUE(rows[label]->buttonLabel.IsAlive());
        EXPECT_EQ(rows[label]->buttonLabel.Get()->GetText(), button);
    }

    // Nothing of it shows until the overlay is switched on (four fingers, or F1 on a desktop); then
    // the button that opens the menu shows, the menu opens on it and closes on its close button.
    engine::Scene* scene = engine::Scene::Active();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(menu->enter.IsAlive());
    ASSERT_TRUE(menu->exit.IsAlive());
    ASSERT_EQ(menu->debugMenu.size(), 1u);
    engine::GameObject* rowsPanel = menu->debugMenu[0].Get();
    ASSERT_NE(rowsPanel, nullptr);
    engine::GameObject* open = menu->enter.Get()->gameObject();
    EXPECT_FALSE(open->ActiveInHierarchy());
    EXPECT_FALSE(menu->enter.Get()->Click());
    scene->GetSystem<engine::InputSystem>()->KeyDown(engine::Key::F1);
    EXPECT_TRUE(open->ActiveInHierarchy());
    EXPECT_FALSE(rowsPanel->ActiveInHierarchy());
    EXPECT_TRUE(menu->enter.Get()->Click());
    EXPECT_TRUE(rowsPanel->ActiveInHierarchy());
    EXPECT_TRUE(rows["Add 100 coins"]->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(menu->exit.Get()->Click());
    EXPECT_FALSE(rowsPanel->ActiveInHierarchy());
    EXPECT_TRUE(open->ActiveInHierarchy());
    EXPECT_TRUE(menu->enter.Get()->Click());

    // A row's button runs its entry.
    auto* player = Registered<PlayerDB>();
    ASSERT_NE(player, nullptr);
    const auto coins = player->coins.Value();
    ASSERT_TRUE(rows["Add 100 coins"]->button.IsAlive());
    EXPECT_TRUE(rows["Add 100 coins"]->button.Get()->Click());
    EXPECT_EQ(player->coins.Value(), coins + 100);
}

TEST_F(ShopLevel, ARunEndedBeforeItsFirstFrameKeepsTheSavedGame) {
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    StepFrames(2);
    // The coins lying at the cashbox (the wallet is the movement tutorial's while it runs).
    Registered<LevelDB>()->cashboxCoins = 37;
    session->End();
    const std::string saved = SavedGame();
    ASSERT_FALSE(saved.empty());

    // Stopped while the level loads: the start sequence, which loads the game, has not run.
    Restart();
    ASSERT_TRUE(session->Start(error)) << error;
    session->End();
    EXPECT_FALSE(session->LastSaveFailed());
    EXPECT_EQ(SavedGame(), saved);

    Restart();
    ASSERT_TRUE(session->Start(error)) << error;
    StepFrames(1);
    EXPECT_EQ(Registered<LevelDB>()->cashboxCoins, 37);
}

TEST_F(ShopLevel, AFinalSaveThatFailsIsTheRunsFailure) {
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    StepFrames(2);
    // The data directory goes away under the running game (a file takes its name).
    std::filesystem::remove_all(directory);
    ASSERT_TRUE(engine::Storage::WriteAllText(directory, "not a directory"));
    app::FrameTimes times;
    EXPECT_EQ(app::FinishRun(*session, "headless", "frames", times, 0, 0), 1);
    EXPECT_TRUE(session->LastSaveFailed());
    std::filesystem::remove(directory);
}

}  // namespace
