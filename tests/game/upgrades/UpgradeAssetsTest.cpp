/*
 * Tests the game's real upgrade assets instead of made-up data, so editing an asset file can break
 * these tests without any code change. The first part loads the files and checks rules that hold
 * between levels: complete tables, rising costs, and levels that improve on the one before. The
 * second part puts the same assets into a controller and plays the start of a level: the features
 * register their levels, Init applies them, and a fireplace built later is set up by itself. Exact
 * numbers in that part are the values the assets hold.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UpgradeFixtures.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "game/upgrades/FireplaceUpgradeData.h"
#include "game/upgrades/ItemCostUpgrade.h"
#include "game/upgrades/NpcCapacityUpgrade.h"
#include "game/upgrades/PlayerCapacityUpgrade.h"
#include "game/upgrades/PlayerSpeedUpgrade.h"
#include "game/upgrades/UpgradesRegistration.h"

using namespace magicshop;
using upgrades_test::TestCashbox;
using upgrades_test::TestFireplace;
using upgrades_test::TestNpcManager;
using upgrades_test::UpgradeTest;

namespace {

// The shop sells levels 1 to 5; level 0 is where every upgrade starts.
constexpr int kMaxLvl = 5;

// The order matters: the ids in the scene text below are compared with this list position by
// position, and a later test takes the book fireplace upgrade from index 5.
const char* const kUpgradeFiles[] = {"Upgrades/PlayerSpeedUpgrade",     "Upgrades/PlayerCapacityUpgrade",
                                     "Upgrades/NpcCapacityUpgrade",     "Upgrades/ItemCostUpgrade",
                                     "Upgrades/PotionFireplaceUpgrade", "Upgrades/BookFireplaceUpgrade"};

// The game's own asset folder.
class GameAssetsTest : public UpgradeTest {
protected:
    GameAssetsTest() {
        RegisterUpgradesComponents();
        // MAGICSHOP_SOURCE_DIR has to be defined by the build. It makes the path independent of
        // the folder the tests are run from.
        engine::AssetDatabase::Instance().SetRoot(std::filesystem::path(MAGICSHOP_SOURCE_DIR) / "assets");
    }
    // The database is a single shared instance, so it is emptied for the next test. This
    // destructor runs before that of UpgradeTest, while the rest of the fixture still exists.
    ~GameAssetsTest() override { engine::AssetDatabase::Instance().Clear(); }

    template <typename T>
    std::shared_ptr<T> Load(const std::string& path) {
        auto asset = engine::AssetDatabase::Instance().Load<T>(path);
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded here and null is returned; callers that go on to use the asset check it
        // themselves.
        EXPECT_NE(asset, nullptr) << path;
        return asset;
    }
};

// Every level 0..5 has a record, and each bought level costs more than the one before.
template <typename Record>
void ExpectCompleteTable(const SerializedDictionary<int, Record>& table) {
    // Six records plus a hit for each key from 0 to 5 rule out stray levels. These ASSERTs leave
    // only this helper, so the calling test goes on after a failure.
    ASSERT_EQ(table.Count(), static_cast<size_t>(kMaxLvl + 1));
    for (int lvl = 0; lvl <= kMaxLvl; ++lvl) ASSERT_TRUE(table.ContainsKey(lvl)) << "level " << lvl;
    // The comparison starts at level 2, because level 0 is where an upgrade starts and its cost is
    // not looked at. Level 1 only has to cost more than zero.
    for (int lvl = 2; lvl <= kMaxLvl; ++lvl)
        EXPECT_GT(table.Get(lvl).upgradeCost, table.Get(lvl - 1).upgradeCost) << "level " << lvl;
    EXPECT_GT(table.Get(1).upgradeCost, 0);
}

TEST_F(GameAssetsTest, EveryUpgradeHasItsOwnStableIdFromItsFile) {
    std::set<int> ids;
    for (const char* path : kUpgradeFiles) {
        auto upgrade = Load<UpgradeData>(path);
        ASSERT_NE(upgrade, nullptr);
        // Upgrade ids lie from 700000 up to and including 799999.
        EXPECT_GE(upgrade->Id(), 700000) << path;
        EXPECT_LT(upgrade->Id(), 800000) << path;
        // insert reports false in second when the id is already in the set, which catches two
        // files with the same id.
        EXPECT_TRUE(ids.insert(upgrade->Id()).second) << path << " shares its id";
        // Pointers are compared: loading by id has to give the very object that loading by path
        // gave, not an equal copy.
        EXPECT_EQ(engine::AssetDatabase::Instance().LoadById(upgrade->Id()), upgrade) << path;
    }
    // The log must be empty at every level, so even a warning while loading fails the test.
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

TEST_F(GameAssetsTest, PlayerLevelsMoveFasterAndCarryMore) {
    auto speed = Load<PlayerSpeedUpgrade>("Upgrades/PlayerSpeedUpgrade");
    auto capacity = Load<PlayerCapacityUpgrade>("Upgrades/PlayerCapacityUpgrade");
    ASSERT_TRUE(speed && capacity);
    ExpectCompleteTable(speed->playerUpgradesData);
    ExpectCompleteTable(capacity->playerUpgradesData);
    EXPECT_GT(speed->playerUpgradesData.Get(0).speed, 0);
    EXPECT_GT(speed->playerUpgradesData.Get(0).rotateSpeed, 0);
    EXPECT_GT(capacity->playerUpgradesData.Get(0).capacity, 0);
    // Starts at level 1 so that there is a level before it to compare with. Level 0 is checked on
    // its own above.
    for (int lvl = 1; lvl <= kMaxLvl; ++lvl) {
        SCOPED_TRACE(lvl);
        const PlayerSpeedLvlData& now = speed->playerUpgradesData.Get(lvl);
        const PlayerSpeedLvlData& before = speed->playerUpgradesData.Get(lvl - 1);
        EXPECT_GT(now.speed, before.speed);
        // The turning speed may stay the same between levels, while walking speed, animation speed
        // and capacity have to rise.
        EXPECT_GE(now.rotateSpeed, before.rotateSpeed);
        EXPECT_GT(now.speedMultiplier, before.speedMultiplier) << "the walk animation keeps up";
        EXPECT_GT(capacity->playerUpgradesData.Get(lvl).capacity,
                  capacity->playerUpgradesData.Get(lvl - 1).capacity);
    }
}

TEST_F(GameAssetsTest, CustomerLevelsAreWorkableConfigsThatBringMoreCustomers) {
    auto npc = Load<NpcCapacityUpgrade>("Upgrades/NpcCapacityUpgrade");
    ASSERT_NE(npc, nullptr);
    ExpectCompleteTable(npc->lvlDatas);
    for (int lvl = 0; lvl <= kMaxLvl; ++lvl) {
        SCOPED_TRACE(lvl);
        const NpcManagerConfig& config = *npc->lvlDatas.Get(lvl).attachedConfig;
        // What the customer manager needs to draw shopping lists at all.
        EXPECT_GE(config.minResourcesAmount, 1);
        // Equal limits are allowed and mean a fixed amount. With the minimum at least 1, this also
        // keeps the maximum at 1 or more.
        EXPECT_LE(config.minResourcesAmount, config.maxResourcesAmount);
        EXPECT_GE(config.maxNeededResourcesTypesAmount, 1);
        EXPECT_GT(config.minSpawnTime, 0);
        EXPECT_LE(config.minSpawnTime, config.maxSpawnTime);
        EXPECT_GE(config.maxNpcCount, 1);
        if (lvl > 0) {
            EXPECT_GT(config.maxNpcCount, npc->lvlDatas.Get(lvl - 1).attachedConfig->maxNpcCount);
        }
    }
}

TEST_F(GameAssetsTest, PriceAndFireplaceLevelsCoverTheFireplaceKinds) {
    auto prices = Load<ItemCostUpgrade>("Upgrades/ItemCostUpgrade");
    auto potion = Load<FireplaceUpgradeData>("Upgrades/PotionFireplaceUpgrade");
    auto book = Load<FireplaceUpgradeData>("Upgrades/BookFireplaceUpgrade");
    ASSERT_TRUE(prices && potion && book);
    ExpectCompleteTable(prices->lvlDatas);
    // BuildFireplace finds an upgrade by its kind alone, so two upgrades for the same kind could
    // not be told apart.
    EXPECT_FALSE(potion->FireplaceType().Equals(book->FireplaceType())) << "one upgrade per fireplace kind";
    for (const auto& fireplace : {potion, book}) {
        SCOPED_TRACE(fireplace->FireplaceType().Value());
        ExpectCompleteTable(fireplace->lvlDatas);
        for (int lvl = 0; lvl <= kMaxLvl; ++lvl) {
            SCOPED_TRACE(lvl);
            const FireplaceLvlData& now = fireplace->lvlDatas.Get(lvl);
            EXPECT_GT(now.generatingDuration, 0);
            EXPECT_GT(now.capacity, 0);
            // Every kind a fireplace makes has a price at every level, and prices never fall.
            const ResourcesPriceTable& table = *prices->lvlDatas.Get(lvl).resourcesPrice;
            // An ASSERT, because the price is read with Get on the next line.
            ASSERT_TRUE(table.ContainsKey(fireplace->FireplaceType()));
            EXPECT_GT(table.Get(fireplace->FireplaceType()), 0);
            // Level 0 has no level before it, so it is held only to the checks above. From level 1
            // on, production has to get faster and capacity larger, while the price may stay
            // equal.
            if (lvl == 0) continue;
            const FireplaceLvlData& before = fireplace->lvlDatas.Get(lvl - 1);
            EXPECT_LT(now.generatingDuration, before.generatingDuration);
            EXPECT_GT(now.capacity, before.capacity);
            EXPECT_GE(table.Get(fireplace->FireplaceType()),
                      prices->lvlDatas.Get(lvl - 1).resourcesPrice->Get(fireplace->FireplaceType()));
        }
    }
}

// The level's controller as the scene file sets it up: its pool refers to the upgrade assets by id.
constexpr const char* kControllerScene = R"({"objects": [{"id": 1, "name": "UpgradeController",
    "components": [{"type": "UpgradeController", "id": 2,
                    "fields": {"upgrades": [700001, 700002, 700003, 700004, 700010, 700011]}}]}]})";

TEST_F(GameAssetsTest, TheControllersPoolIsReadFromTheSceneFile) {
    engine::SceneLoadResult loaded =
        engine::SceneFile::LoadText(harness.GetScene(), kControllerScene, "upgrades.scene.json");
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    UpgradeController* fromFile = nullptr;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(this, fromFile, false));
    ASSERT_NE(fromFile, controller) << "the file's controller replaced the fixture's";
    ASSERT_EQ(fromFile->Upgrades().size(), std::size(kUpgradeFiles));
    // Shared pointers are compared, so the ids in the scene must lead to the same loaded assets as
    // the paths, in the same order.
    for (size_t i = 0; i < std::size(kUpgradeFiles); ++i)
        EXPECT_EQ(fromFile->Upgrades()[i].Shared(), engine::AssetDatabase::Instance().Load(kUpgradeFiles[i]));
}

// The start of a level with the game's upgrades, as the owners of the upgraded features take part
// in it: the player, the cashbox and the customer manager register their upgrades during the
// level set-up, then Init applies the saved levels; a fireplace built later registers and applies
// its own.
class LevelStartTest : public GameAssetsTest {
protected:
    LevelStartTest() {
        // The pool is filled directly, in the order of kUpgradeFiles, so positions in it match
        // that list.
        for (const char* path : kUpgradeFiles) controller->upgrades.emplace_back(Load<UpgradeData>(path));
    }
    void StartLevel() {
        // The zeros are only starting values: a level already in the saved record is kept. These
        // calls come before Init, which applies the levels that are stored by then.
        controller->SetLvlIfNotExist<PlayerSpeedUpgrade>(0);
        controller->SetLvlIfNotExist<PlayerCapacityUpgrade>(0);
        controller->SetLvlIfNotExist<ItemCostUpgrade>(0);
        controller->SetLvlIfNotExist<NpcCapacityUpgrade>(0);
        controller->Init();
    }
    TestFireplace* BuildFireplace(const ResourceType& kind) {
        auto* fireplace = Create<TestFireplace>("Fireplace");
        // The fireplace gets its kind before the upgrade is applied. Its level is then stored if
        // it is new, and SetupUpgrade applies just this upgrade, since Init has already run for
        // the others.
        fireplace->Init(kind);
        UpgradeMatcher matcher = FireplaceUpgradeData::MatcherFor(kind);
        controller->SetLvlIfNotExist(matcher, 0);
        controller->SetupUpgrade(matcher);
        return fireplace;
    }

    // Member initializers run after the base fixtures are built and before the constructor body,
    // so both owners exist by the time StartLevel applies the levels.
    TestNpcManager* npcManager = Create<TestNpcManager>("NpcManager");
    TestCashbox* cashbox = Create<TestCashbox>("Cashbox");
};

TEST_F(LevelStartTest, TheFirstRunStartsEveryFeatureAtLevelZero) {
    StartLevel();
    EXPECT_FLOAT_EQ(playerDB->speed, 5.0f);
    EXPECT_FLOAT_EQ(playerDB->speedMultiplier, 1.0f);
    EXPECT_EQ(playerDB->capacity, 5);
    ASSERT_NE(npcManager->config, nullptr);
    EXPECT_EQ(npcManager->config->maxNpcCount, 2);
    ASSERT_NE(cashbox->resourcesPrice, nullptr);
    EXPECT_EQ(cashbox->resourcesPrice->Get(ResourceType("MagicPotion")), 5);
    // The four entries are speed, carrying capacity, item price and customer count.
    EXPECT_EQ(upgradeDB->upgradeLvls.Count(), 4u) << "fireplaces are registered when built";

    TestFireplace* fireplace = BuildFireplace(ResourceType("MagicPotion"));
    // One entry means that the set-up reached the new fireplace exactly once.
    ASSERT_EQ(fireplace->received.size(), 1u);
    ASSERT_NE(fireplace->received[0], nullptr);
    EXPECT_FLOAT_EQ(fireplace->received[0]->generatingDuration, 5.0f);
    EXPECT_EQ(upgradeDB->upgradeLvls.Get(700010), 0);
    // Only errors are ruled out here; other messages do not fail the test.
    EXPECT_TRUE(harness.GetLog().Texts(engine::LogLevel::Error).empty());
}

TEST_F(LevelStartTest, ASavedGameStartsAtItsSavedLevelsAndBuysOnFromThere) {
    // Speed is saved at level 3, customers at 5 and the book fireplace at 2. The carrying capacity
    // has no saved level, so it starts at level 0 and stays 5 below.
    upgradeDB->upgradeLvls.Set(700001, 3);
    upgradeDB->upgradeLvls.Set(700003, 5);
    upgradeDB->upgradeLvls.Set(700011, 2);
    StartLevel();
    EXPECT_FLOAT_EQ(playerDB->speed, 6.5f);
    EXPECT_EQ(playerDB->capacity, 5);
    EXPECT_EQ(npcManager->config->maxNpcCount, 7);

    TestFireplace* fireplace = BuildFireplace(ResourceType("MagicBook"));
    ASSERT_EQ(fireplace->received.size(), 1u);
    // 4.6 is the value of the saved level 2: registering the fireplace with 0 must not overwrite
    // it.
    EXPECT_FLOAT_EQ(fireplace->received[0]->generatingDuration, 4.6f);

    // What the shop does with a purchase of the next book fireplace level.
    auto* book = static_cast<FireplaceUpgradeData*>(controller->Upgrades()[5].Get());
    // The cost is asked for the level about to be bought, 3, not for the current level 2.
    EXPECT_EQ(book->GetUpgradeCost(3), 200);
    // SetLvl has to do two things, both checked below: store the new level under the upgrade's id,
    // and hand the level's data to the fireplace that already stands, as a second entry with 3.9
    // after the first with 4.6.
    controller->SetLvl(*book, 3);
    ASSERT_EQ(fireplace->received.size(), 2u);
    EXPECT_FLOAT_EQ(fireplace->received[1]->generatingDuration, 3.9f);
    EXPECT_EQ(upgradeDB->upgradeLvls.Get(700011), 3);
}

}  // namespace
