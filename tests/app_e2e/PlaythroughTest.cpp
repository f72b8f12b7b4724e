#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/ui/Text.h"
#include "game/upgrades/UpgradeShopLogic.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "tests/app_e2e/ShopPlayer.h"

namespace magicshop::e2e {
namespace {

using engine::Vector3;

// Ids of the shop level (docs/level.md): kind k's fireplace is placed at 10000 + 1000 k, its shelf
// at 20000 + 1000 k; a fireplace's pick-up zone and a shelf's drop zone are their local object 30.
constexpr int kKinds = 7;
int FireplaceBuilding(int kind) { return 10002 + 1000 * kind; }
int ShelfBuilding(int kind) { return 20002 + 1000 * kind; }
int PickUpZone(int kind) { return 10030 + 1000 * kind; }
int DropZone(int kind) { return 20030 + 1000 * kind; }
int ShelfStorage(int kind) { return 20021 + 1000 * kind; }
constexpr int kTrashDropZone = 30010;
constexpr int kServeZone = 32030, kCoinStack = 32050, kShopTrigger = 1119, kShopView = 1700, kShopClose = 1706;
constexpr int kSpeedItemBuy = 50010, kSpeedUpgrade = 700001;
// The shop's second tab and its items: customer capacity, then item prices.
constexpr int kShopTabButton = 1621;
struct ShopItemIds {
    int logic, buy;
};
constexpr ShopItemIds kCustomersItem{52004, 52010}, kPricesItem{53004, 53010};
constexpr int kTutorialSteps = 5;
// Built from the start: the cashbox, the books shelf and fireplace.
constexpr int kStandingStations = 3;

class Playthrough : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "magicshop-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The open floor in the middle of the shop: walks between stations pass through it.
    static constexpr Vector3 kAisle{0, 0, 2};

    // Through the aisle, then along the front of the fireplaces' pick-up zones (below them, so
    // that no other kind is picked up on the way), then straight to the target.
    void Go(ShopRun& run, Vector3 target) {
        float lane = std::min(target.z, 7.6f);
        run.WalkTo({0, 0, std::min(run.Position().z, 7.6f)});
        run.WalkTo({0, 0, lane});
        run.WalkTo({target.x, 0, lane});
        EXPECT_TRUE(run.WalkTo(target)) << "could not reach " << target.x << ", " << target.z << " from "
                                         << run.Position().x << ", " << run.Position().z;
    }
    Vector3 At(ShopRun& run, int objectId) { return run.Find(objectId)->GetTransform().Position(); }

    // Carries every built kind from its fireplace to its shelf, serves at the cashbox and takes
    // the coins from the stack.
    void SellingRound(ShopRun& run) {
        for (int kind = 0; kind < kKinds; ++kind) {
            if (!run.Built(FireplaceBuilding(kind)) || !run.Built(ShelfBuilding(kind))) continue;
            auto* shelf = run.FindComponent<PrecalculatedImmutableStorage>(ShelfStorage(kind));
            if (shelf->ObjectsCount() >= shelf->Capacity()) continue;  // nobody is buying this kind now
            Go(run, At(run, PickUpZone(kind)));
            run.StandUntil([&] { return run.Carried() >= run.Record<PlayerDB>()->capacity; }, 6);
            Go(run, At(run, DropZone(kind)));
            run.StandUntil([&] { return run.Carried() == 0; }, 8);
            // What the shelf has no room for goes into the trash can, so the backpack is free.
            if (run.Carried() > 0) {
                Go(run, At(run, kTrashDropZone));
                run.StandUntil([&] { return run.Carried() == 0; }, 8);
            }
        }
        Go(run, At(run, kServeZone));
        run.Stand(14);
        Go(run, At(run, kCoinStack));
        run.StandUntil([&] { return run.Record<LevelDB>()->cashboxCoins == 0; }, 40);
        run.Stand(1);
    }

    // Stands in the open building site until it is paid or the wallet is empty.
    void PayOpenSite(ShopRun& run) {
        auto* queue = run.Registered<BuildingQueueManager>();
        BuildingController* site = queue ? queue->CurrentControllerInQueue() : nullptr;
        if (site == nullptr || site->GetBuildingZone() == nullptr || run.Coins() == 0) return;
        // The site lies where its station will stand, against a wall: stand on its room side.
        Vector3 p = site->GetTransform().Position();
        Vector3 stand{std::clamp(p.x, -3.7f, 3.7f), 0, std::min(p.z, 9.6f)};
        Go(run, stand);
        int id = site->InstanceId();
        run.StandUntil([&] { return run.Built(id) || run.Coins() == 0; }, 20);
        run.Stand(1.5);  // the station grows
    }

    void BuyTheSpeedUpgrade(ShopRun& run) {
        Go(run, At(run, kShopTrigger));
        ASSERT_TRUE(run.StandUntil([&] { return run.Find(kShopView)->ActiveSelf(); }, 3)) << "the shop opens";
        // The item shows its buy button once the shop has worked out what the wallet affords.
        ASSERT_TRUE(run.StandUntil([&] { return run.Find(kSpeedItemBuy)->ActiveInHierarchy(); }, 1));
        ASSERT_TRUE(run.Press(kSpeedItemBuy));
        EXPECT_TRUE(run.StandUntil([&] { return run.Record<UpgradeDB>()->upgradeLvls.Get(kSpeedUpgrade) == 1; }, 2));
        run.Stand(0.5);
        ASSERT_TRUE(run.Press(kShopClose)) << "the close button is back once the upgrade is bought";
        EXPECT_FALSE(run.Find(kShopView)->ActiveSelf());
    }

    // Buys the item's next level when the wallet covers it; whether it did.
    bool BuyFromShopTab(ShopRun& run, ShopItemIds item) {
        auto* logic = run.FindComponent<UpgradeShopLogic>(item.logic);
        int cost = NextCost(run, item);
        if (cost <= 0 || run.Coins() <= cost) return false;
        int level = run.Record<UpgradeDB>()->upgradeLvls.Get(logic->GetUpgradeData()->Id());
        Go(run, At(run, kShopTrigger));
        if (!run.StandUntil([&] { return run.Find(kShopView)->ActiveSelf(); }, 3)) return false;
        run.Press(kShopTabButton);
        run.StandUntil([&] { return run.Find(item.buy)->ActiveInHierarchy(); }, 1);
        run.Press(item.buy);
        run.Stand(0.5);
        run.Press(kShopClose);
        return run.Record<UpgradeDB>()->upgradeLvls.Get(logic->GetUpgradeData()->Id()) > level;
    }

    // The coins the item's next level costs (from its upgrade, as the shop shows it); 0 at the top.
    int NextCost(ShopRun& run, ShopItemIds item) {
        auto* logic = run.FindComponent<UpgradeShopLogic>(item.logic);
        UpgradeData* upgrade = logic ? logic->GetUpgradeData() : nullptr;
        if (upgrade == nullptr) return 0;
        int level = run.Record<UpgradeDB>()->upgradeLvls.Get(upgrade->Id());
        if (level >= logic->maxLvl) return 0;
        int cost = upgrade->GetUpgradeCost(level + 1);
        return cost >= UpgradeData::kUnaffordableCost ? 0 : cost;
    }

    bool Worth(ShopRun& run, ShopItemIds item) {
        auto* queue = run.Registered<BuildingQueueManager>();
        BuildingController* site = queue ? queue->CurrentControllerInQueue() : nullptr;
        int cost = NextCost(run, item);
        return site != nullptr && cost > 0 && cost < run.Missing(site->InstanceId());
    }

    // One step of a player's plan: whatever the tutorial asks, else sell and build.
    void PlayOnce(ShopRun& run) {
        if (run.TutorialIndex() == 3 && run.Coins() >= 30) {
            BuyTheSpeedUpgrade(run);
            return;
        }
        SellingRound(run);
        // The movement and interaction steps are about selling; the upgrade step about the shop.
        if (run.TutorialIndex() >= kTutorialSteps) {
            // More customers and better prices pay back fastest: a good player saves for the ones
            // that cost less than what the open site still misses.
            for (ShopItemIds item : {kCustomersItem, kPricesItem}) {
                if (BuyFromShopTab(run, item)) return;
                if (Worth(run, item)) return;  // keep the coins for it
            }
        }
        if (run.TutorialIndex() >= 2 && run.TutorialIndex() != 3) PayOpenSite(run);
    }

    std::filesystem::path dir;
};

TEST_F(Playthrough, AFreshGameGoesThroughTheTutorialAndThreeSitesAndIsSaved) {
    std::map<int, double> builtAt;
    double tutorialEnd = -1;
    {
        ShopRun run(dir);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.TutorialIndex(), 0);
        EXPECT_EQ(run.BuiltCount(), kStandingStations);
        for (const auto& [id, missing] : run.Record<LevelDB>()->buildingsDataDictionary)
            if (missing <= 0) builtAt[id] = 0;
        const double limit = 45 * 60;  // game seconds
        while (run.gameTime < limit && (run.TutorialIndex() < kTutorialSteps || run.BuiltCount() < kStandingStations + 3)) {
            PlayOnce(run);
            for (const auto& [id, missing] : run.Record<LevelDB>()->buildingsDataDictionary)
                if (missing <= 0 && !builtAt.count(id)) builtAt[id] = run.gameTime;
            if (tutorialEnd < 0 && run.TutorialIndex() >= kTutorialSteps) tutorialEnd = run.gameTime;
        }
        ASSERT_GE(run.TutorialIndex(), kTutorialSteps) << "the tutorial ended within " << limit << " s";
        ASSERT_GE(run.BuiltCount(), kStandingStations + 3);
        std::printf("tutorial ended at %.0f s of game time\n", tutorialEnd);
        for (const auto& [id, time] : builtAt) std::printf("building %d built at %.0f s\n", id, time);
        int coins = run.Coins();
        run.Stop();

        // The saved game, read back by a new run on the same data directory.
        ShopRun resumed(dir);
        ASSERT_TRUE(resumed.started);
        EXPECT_EQ(resumed.TutorialIndex(), kTutorialSteps);
        EXPECT_EQ(resumed.Coins(), coins);
        EXPECT_EQ(resumed.Record<UpgradeDB>()->upgradeLvls.Get(kSpeedUpgrade), 1);
        for (int id : {32002, ShelfBuilding(0), FireplaceBuilding(0), ShelfBuilding(1), FireplaceBuilding(1), ShelfBuilding(2)})
            EXPECT_TRUE(resumed.Built(id)) << id;
        EXPECT_EQ(resumed.Carried(), 0) << "the backpack starts empty after a load";
    }
}

// The economy leaves no dead end: selling what stands always pays for the next site, and the whole
// build queue is done within the hour and a half of play it is designed for.
TEST_F(Playthrough, TheWholeShopIsBuiltWithinNinetyMinutesOfPlay) {
    ShopRun run(dir);
    ASSERT_TRUE(run.started);
    auto* queue = run.Registered<BuildingQueueManager>();
    ASSERT_NE(queue, nullptr);
    const int all = static_cast<int>(queue->controllersQueue.size());
    const double limit = 90 * 60;
    double last = 0;
    int built = run.BuiltCount();
    while (run.gameTime < limit && run.BuiltCount() < all) {
        PlayOnce(run);
        if (run.BuiltCount() != built) {
            built = run.BuiltCount();
            last = run.gameTime;
            std::printf("%d of %d stations at %.0f s of game time\n", built, all, last);
        }
    }
    EXPECT_EQ(run.BuiltCount(), all) << "after " << run.gameTime << " s";
    EXPECT_GE(last, 30 * 60) << "the shop is meant to take at least half an hour";
}

TEST_F(Playthrough, AGameStoppedMidwayResumesWhole) {
    int coins = 0, cashbox = 0, tutorial = 0, shelfItems = 0;
    std::map<int, int> missing;
    {
        ShopRun run(dir);
        ASSERT_TRUE(run.started);
        // Through the first steps, then stopped while carrying books and with books on the shelf.
        while (run.gameTime < 15 * 60 && run.TutorialIndex() < 2) SellingRound(run);
        ASSERT_GE(run.TutorialIndex(), 2);
        Go(run, At(run, DropZone(0)));
        run.StandUntil([&] { return run.Carried() == 0; }, 8);
        Go(run, At(run, PickUpZone(0)));
        run.StandUntil([&] { return run.Carried() >= 2; }, 10);
        ASSERT_GT(run.Carried(), 0);
        coins = run.Coins();
        cashbox = run.Record<LevelDB>()->cashboxCoins;
        tutorial = run.TutorialIndex();
        for (const auto& [id, m] : run.Record<LevelDB>()->buildingsDataDictionary) missing[id] = m;
        shelfItems = run.FindComponent<PrecalculatedImmutableStorage>(20021)->ObjectsCount();
        EXPECT_GT(shelfItems + cashbox + coins, 0);
        run.Stop();
    }
    ShopRun resumed(dir);
    ASSERT_TRUE(resumed.started);
    resumed.Frame();
    EXPECT_EQ(resumed.Coins(), coins);
    EXPECT_EQ(resumed.Record<LevelDB>()->cashboxCoins, cashbox);
    EXPECT_EQ(resumed.TutorialIndex(), tutorial);
    for (const auto& [id, m] : missing) EXPECT_EQ(resumed.Missing(id), m) << id;
    EXPECT_EQ(resumed.FindComponent<PrecalculatedImmutableStorage>(20021)->ObjectsCount(), shelfItems);
    EXPECT_EQ(resumed.Carried(), 0) << "the backpack starts empty after a load";
    // The resumed game goes on: the next site gets built.
    int before = resumed.BuiltCount();
    while (resumed.gameTime < 15 * 60 && resumed.BuiltCount() == before) PlayOnce(resumed);
    EXPECT_GT(resumed.BuiltCount(), before);
}

}  // namespace
}  // namespace magicshop::e2e
