/*
 * Checks what each concrete upgrade does with a level: Setup looks up the level's record, finds
 * its target through the registry and hands the values over, and GetUpgradeCost reads the price
 * from the same table. The builder functions at the top make upgrades with records for levels 0
 * and 1, so higher levels stand for a missing record. Test doubles from the fixtures take the
 * place of the customer manager, the cashbox and the fireplaces, while the player upgrades write
 * to the PlayerDB the fixture registers. Further tests cover a missing target, a missing record,
 * and which upgrades raise LvlDataUpdated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UpgradeFixtures.h"
#include "engine/base/Log.h"
#include "game/player/Player.h"
#include "game/upgrades/BackpackCapacity.h"
#include "game/upgrades/FireplaceUpgradeData.h"
#include "game/upgrades/ItemCostUpgrade.h"
#include "game/upgrades/NpcCapacityUpgrade.h"
#include "game/upgrades/PlayerCapacityUpgrade.h"
#include "game/upgrades/PlayerSpeedUpgrade.h"

using namespace magicshop;
using engine::LogLevel;
using upgrades_test::TestCashbox;
using upgrades_test::TestFireplace;
using upgrades_test::TestNpcManager;
using upgrades_test::UpgradeTest;

namespace {

const ResourceType kPotion("MagicPotion");
const ResourceType kBook("MagicBook");

// Builds the expected text from the same format constant the upgrades offer, so a reworded message
// does not break the tests.
std::string MissingLvl(const UpgradeData& upgrade, int lvl) {
    return engine::FormatMessage(UpgradeData::kMissingLvlRecord, {upgrade.Describe(), std::to_string(lvl)});
}

// Counts LvlDataUpdated raises of one upgrade.
struct LvlDataUpdates {
    // The handler keeps this object's address, so a counter must stay where it was made for as
    // long as the upgrade may raise the event.
    explicit LvlDataUpdates(UpgradeData& upgrade) {
        upgrade.LvlDataUpdated.Subscribe([this] { ++count; });
    }
    int count = 0;
};

// The record's fields are speed, rotation speed, speed multiplier and cost, in that order: level 1
// gives 5, 12 and 1.25 for a cost of 30.
std::shared_ptr<PlayerSpeedUpgrade> SpeedUpgrade() {
    auto upgrade = std::make_shared<PlayerSpeedUpgrade>();
    upgrade->playerUpgradesData.Set(0, {4.0f, 10.0f, 1.0f, 0});
    upgrade->playerUpgradesData.Set(1, {5.0f, 12.0f, 1.25f, 30});
    return upgrade;
}
// Here the cost comes first and the capacity second, the other way round from the speed records:
// level 1 costs 40 and gives a capacity of 8.
std::shared_ptr<PlayerCapacityUpgrade> CapacityUpgrade() {
    auto upgrade = std::make_shared<PlayerCapacityUpgrade>();
    upgrade->playerUpgradesData.Set(0, {0, 5});
    upgrade->playerUpgradesData.Set(1, {40, 8});
    return upgrade;
}
// Each level owns a config of its own: level 0 allows 2 customers at no cost, level 1 allows 3 for
// 50.
std::shared_ptr<NpcCapacityUpgrade> NpcUpgrade() {
    auto upgrade = std::make_shared<NpcCapacityUpgrade>();
    for (int lvl = 0; lvl < 2; ++lvl) {
        auto config = std::make_shared<NpcManagerConfig>();
        config->maxNpcCount = 2 + lvl;
        upgrade->lvlDatas.Set(lvl, {50 * lvl, config});
    }
    return upgrade;
}
// Each level has its own price table: a potion sells for 3 at level 0 and for 4 at level 1, which
// costs 60 to reach.
std::shared_ptr<ItemCostUpgrade> PriceUpgrade() {
    auto upgrade = std::make_shared<ItemCostUpgrade>();
    for (int lvl = 0; lvl < 2; ++lvl) {
        auto table = std::make_shared<ResourcesPriceTable>();
        table->Add(kPotion, 3 + lvl);
        upgrade->lvlDatas.Set(lvl, {table, 60 * lvl});
    }
    return upgrade;
}
// The last value of each record is the cost, 0 for level 0 and 40 for level 1. The kind decides
// which fireplace receives the level.
std::shared_ptr<FireplaceUpgradeData> FireplaceUpgrade(const ResourceType& kind) {
    auto upgrade = std::make_shared<FireplaceUpgradeData>();
    upgrade->fireplaceType = kind;
    upgrade->lvlDatas.Set(0, {5.0f, 10, 0});
    upgrade->lvlDatas.Set(1, {4.0f, 12, 40});
    return upgrade;
}

// ---- Player speed and capacity ----

TEST_F(UpgradeTest, SpeedLevelsReachThePlayerRecordBeforeTheyAreAnnounced) {
    auto upgrade = SpeedUpgrade();
    // A value found in neither record, so the check below fails if the event is not raised or is
    // raised before the record is written.
    float speedAtRaise = -1;
    upgrade->LvlDataUpdated.Subscribe([&] { speedAtRaise = playerDB->speed; });
    upgrade->Setup(1);
    EXPECT_FLOAT_EQ(playerDB->speed, 5.0f);
    EXPECT_FLOAT_EQ(playerDB->rotateSpeed, 12.0f);
    EXPECT_FLOAT_EQ(playerDB->speedMultiplier, 1.25f);
    EXPECT_FLOAT_EQ(speedAtRaise, 5.0f) << "LvlDataUpdated comes last";
}

TEST_F(UpgradeTest, CapacityLevelsReachThePlayerRecordAndAreAnnounced) {
    // Without a registered player, Setup would log a warning and the empty log expected below
    // would not hold.
    Create<Player>("Player");  // registers itself
    auto upgrade = CapacityUpgrade();
    LvlDataUpdates updates(*upgrade);
    upgrade->Setup(1);
    EXPECT_EQ(playerDB->capacity, 8);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

TEST_F(UpgradeTest, ACapacityLevelWithoutAPlayerStillReachesTheRecord) {
    auto upgrade = CapacityUpgrade();
    upgrade->Setup(1);
    EXPECT_EQ(playerDB->capacity, 8);
    EXPECT_EQ(LogCount(LogLevel::Warning, "Object of type magicshop::Player was not found in the Mediator."),
              1);
}

TEST_F(UpgradeTest, PlayerLevelsWithoutThePlayerRecordChangeNothing) {
    // The fixture still holds its own pointer to the PlayerDB, so the record can be read below
    // although the registry no longer offers it.
    MC::RemoveInstance();
    auto speed = SpeedUpgrade();
    auto capacity = CapacityUpgrade();
    LvlDataUpdates speedUpdates(*speed);
    LvlDataUpdates capacityUpdates(*capacity);
    speed->Setup(1);
    capacity->Setup(1);
    EXPECT_EQ(
        LogCount(LogLevel::Warning, "Object of type magicshop::PlayerDB was not found in the Mediator."), 2);
    // Neither count can be negative, so a sum of 0 means that neither upgrade raised its event.
    EXPECT_EQ(speedUpdates.count + capacityUpdates.count, 0);
    EXPECT_EQ(playerDB->capacity, 0);
    EXPECT_FLOAT_EQ(playerDB->speed, 0);
}

// Owners of a backpack, and one without.
struct CountingBackpack {
    void SetCapacity(int value) { capacities.push_back(value); }
    std::vector<int> capacities;
};
struct Carrier {
    CountingBackpack* Backpack() const { return backpack; }
    CountingBackpack* backpack = nullptr;
};
// Has no Backpack() member at all, so SetBackpackCapacity must compile for such a type and do
// nothing, which is a different case from a null backpack.
struct Walker {};

TEST(BackpackCapacityTest, ReachesTheBackpackOfOwnersThatCarryOne) {
    CountingBackpack backpack;
    Carrier carrier{&backpack};
    SetBackpackCapacity(carrier, 7);
    EXPECT_EQ(backpack.capacities, std::vector<int>{7});

    Carrier empty;  // a backpack not set in the editor
    SetBackpackCapacity(empty, 7);
    Walker walker;  // nothing to set
    SetBackpackCapacity(walker, 7);
    // Still the single 7 from the first carrier: the null backpack and the owner without one added
    // no call.
    EXPECT_EQ(backpack.capacities.size(), 1u);
}

// ---- Customers and prices ----

TEST_F(UpgradeTest, CustomerLevelsHandTheLevelsOwnConfigToTheManager) {
    auto* manager = Create<TestNpcManager>("NpcManager");
    auto upgrade = NpcUpgrade();
    LvlDataUpdates updates(*upgrade);
    upgrade->Setup(1);
    EXPECT_EQ(manager->config, upgrade->lvlDatas.Get(1).attachedConfig) << "the same record, not a copy";
    EXPECT_EQ(manager->config->maxNpcCount, 3);
    // Going back to a lower level works like going up: the manager simply gets the config of level
    // 0, with its limit of 2.
    upgrade->Setup(0);
    EXPECT_EQ(manager->config->maxNpcCount, 2);
    EXPECT_EQ(updates.count, 0) << "customer levels raise no LvlDataUpdated";
}

TEST_F(UpgradeTest, PriceLevelsShareTheLevelsTableWithTheCashbox) {
    auto* cashbox = Create<TestCashbox>("Cashbox");
    auto upgrade = PriceUpgrade();
    LvlDataUpdates updates(*upgrade);
    upgrade->Setup(1);
    ASSERT_NE(cashbox->resourcesPrice, nullptr);
    EXPECT_EQ(cashbox->resourcesPrice->Get(kPotion), 4);
    // Find gives access to the stored record, and the cashbox holds the same table through a
    // shared pointer. The price therefore turns from 4 to 9 without another Setup, and a change
    // made to a level's table at run time shows up in the shop at once.
    upgrade->lvlDatas.Find(1)->resourcesPrice->Set(kPotion, 9);  // a later change of the record
    EXPECT_EQ(cashbox->resourcesPrice->Get(kPotion), 9);
    EXPECT_EQ(updates.count, 0) << "price levels raise no LvlDataUpdated";
}

TEST_F(UpgradeTest, CustomerAndPriceLevelsWithoutTheirTargetChangeNothing) {
    NpcUpgrade()->Setup(1);
    PriceUpgrade()->Setup(1);
    EXPECT_EQ(LogCount(LogLevel::Warning,
                       "Object of type magicshop::IUpgradableNpcManager was not found in the Mediator."),
              1);
    EXPECT_EQ(LogCount(LogLevel::Warning,
                       "Object of type magicshop::IUpgradableCashbox was not found in the Mediator."),
              1);
}

// ---- Fireplaces ----

TEST_F(UpgradeTest, AFireplaceLevelReachesTheFirstLiveFireplaceOfItsKind) {
    auto* books = Create<TestFireplace>("BookFireplace");
    auto* gone = Create<TestFireplace>("DestroyedPotionFireplace");
    auto* potions = Create<TestFireplace>("PotionFireplace");
    auto* morePotions = Create<TestFireplace>("SecondPotionFireplace");
    books->Init(kBook);
    gone->Init(kPotion);
    potions->Init(kPotion);
    morePotions->Init(kPotion);
    // This fireplace was registered before the other potion ones, so it would be the first match
    // if destroyed entries were not skipped.
    harness.GetScene().Destroy(gone->gameObject());

    auto upgrade = FireplaceUpgrade(kPotion);
    LvlDataUpdates updates(*upgrade);
    upgrade->Setup(1);
    ASSERT_EQ(potions->received.size(), 1u);
    // The fireplace is handed the address of the record inside the upgrade's table, not a copy, so
    // that entry must stay in place while the pointer is used.
    EXPECT_EQ(potions->received[0], upgrade->lvlDatas.Find(1));
    EXPECT_TRUE(books->received.empty());
    EXPECT_TRUE(gone->received.empty());
    EXPECT_TRUE(morePotions->received.empty());
    EXPECT_EQ(updates.count, 1);
}

TEST_F(UpgradeTest, AFireplaceLevelIsAnnouncedWhateverTheFireplaceMadeOfIt) {
    auto* potions = Create<TestFireplace>("PotionFireplace");
    potions->Init(kPotion);
    // The double still notes the record but returns false from TrySetLvl, and the upgrade raises
    // LvlDataUpdated all the same.
    potions->accepts = false;
    auto upgrade = FireplaceUpgrade(kPotion);
    LvlDataUpdates updates(*upgrade);
    upgrade->Setup(0);
    EXPECT_EQ(potions->received.size(), 1u);
    EXPECT_EQ(updates.count, 1);

    upgrade->Setup(6);  // beyond the table: the fireplace gets no record and says so itself
    ASSERT_EQ(potions->received.size(), 2u);
    // A missing record is passed on as null, so an IUpgradableFireplace must be ready for a null
    // level.
    EXPECT_EQ(potions->received[1], nullptr);
    EXPECT_EQ(updates.count, 2);
    EXPECT_EQ(LogCount(LogLevel::Error, MissingLvl(*upgrade, 6)), 1);
}

TEST_F(UpgradeTest, AFireplaceLevelWithoutItsFireplaceDoesNothingAtAll) {
    auto upgrade = FireplaceUpgrade(kPotion);
    LvlDataUpdates updates(*upgrade);
    upgrade->Setup(1);  // no fireplace registered at all
    auto* books = Create<TestFireplace>("BookFireplace");
    books->Init(kBook);
    upgrade->Setup(1);  // only one of another kind
    // The fireplace is looked up before the record, so without a target the upgrade never gets as
    // far as the error for level 9.
    upgrade->Setup(9);  // not even a missing record is reported
    EXPECT_EQ(updates.count, 0);
    EXPECT_TRUE(books->received.empty());
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

TEST(FireplaceMatcherTest, AcceptsOnlyTheFireplaceUpgradeOfItsKind) {
    UpgradeMatcher matcher = FireplaceUpgradeData::MatcherFor(kPotion);
    // A separately built ResourceType with the same text is accepted, so kinds are compared by
    // value and not by object.
    EXPECT_TRUE(matcher(*FireplaceUpgrade(ResourceType("MagicPotion"))));
    EXPECT_FALSE(matcher(*FireplaceUpgrade(kBook)));
    // A fireplace upgrade whose kind was left at its default does not match a named kind.
    EXPECT_FALSE(matcher(*FireplaceUpgrade(ResourceType())));
    // An upgrade of another class is turned down without an error, so the matcher can be run over
    // a mixed pool.
    EXPECT_FALSE(matcher(*SpeedUpgrade()));
}

// ---- Costs and levels without a record ----

TEST_F(UpgradeTest, CostsAreThoseOfTheTargetLevelsRecord) {
    std::vector<std::shared_ptr<UpgradeData>> upgrades = {SpeedUpgrade(), CapacityUpgrade(), NpcUpgrade(),
                                                          PriceUpgrade(), FireplaceUpgrade(kPotion)};
    // In the same order as the upgrades above; a new upgrade needs an entry in both lists.
    const int levelOneCosts[] = {30, 40, 50, 60, 40};
    for (size_t i = 0; i < upgrades.size(); ++i) {
        SCOPED_TRACE(upgrades[i]->TypeName());
        EXPECT_EQ(upgrades[i]->GetUpgradeCost(1), levelOneCosts[i]);
        EXPECT_EQ(upgrades[i]->GetUpgradeCost(0), 0);
        EXPECT_EQ(upgrades[i]->GetUpgradeCost(2), UpgradeData::kUnaffordableCost) << "no record for level 2";
        // The log is not cleared between rounds, so a count of one also requires each upgrade to
        // describe itself differently from the ones before it.
        EXPECT_EQ(LogCount(LogLevel::Error, MissingLvl(*upgrades[i], 2)), 1);
    }
}

TEST_F(UpgradeTest, ALevelWithoutARecordIsReportedAndChangesNothing) {
    Create<Player>("Player");
    auto* manager = Create<TestNpcManager>("NpcManager");
    auto* cashbox = Create<TestCashbox>("Cashbox");
    auto speed = SpeedUpgrade();
    auto capacity = CapacityUpgrade();
    // The fireplace upgrade is left out because it reports no missing record unless a matching
    // fireplace is registered.
    std::vector<std::shared_ptr<UpgradeData>> upgrades = {speed, capacity, NpcUpgrade(), PriceUpgrade()};
    int lvlDataUpdates = 0;
    for (const auto& upgrade : upgrades) {
        upgrade->LvlDataUpdated.Subscribe([&] { ++lvlDataUpdates; });
        upgrade->Setup(5);
        EXPECT_EQ(LogCount(LogLevel::Error, MissingLvl(*upgrade, 5)), 1) << upgrade->TypeName();
    }
    EXPECT_EQ(lvlDataUpdates, 0);
    EXPECT_FLOAT_EQ(playerDB->speed, 0);
    EXPECT_EQ(playerDB->capacity, 0);
    EXPECT_EQ(manager->setConfigCalls, 0);
    EXPECT_EQ(cashbox->resourcesPrice, nullptr);
    // One error for each upgrade, four in all. As the targets are registered above, no warning
    // about a missing one joins them.
    EXPECT_EQ(harness.GetLog().Size(), upgrades.size());
}

TEST(UpgradeDescriptionTest, NamesTheAssetFileWhenThereIsOne) {
    auto upgrade = std::make_shared<PlayerSpeedUpgrade>();
    upgrade->AssignFileId(700001);
    EXPECT_EQ(upgrade->Describe(), "id 700001");
    // Once a path is set it leads the description and the id moves into brackets; before that the
    // id stands alone.
    upgrade->SetResourcePath("Upgrades/PlayerSpeedUpgrade");
    EXPECT_EQ(upgrade->Describe(), "Upgrades/PlayerSpeedUpgrade (id 700001)");
}

}  // namespace
