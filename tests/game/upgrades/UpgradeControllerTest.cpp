/*
 * Checks how an UpgradeController finds upgrades in its pool, saves their levels in UpgradeDB,
 * applies them through Setup and announces them through UpgradeDataUpdated. The pool is filled
 * mostly with recording upgrades, so one journal line shows both the level applied and the level
 * saved at that moment, while the fixture's announced list holds the announcements. The paths
 * differ: SetLvlIfNotExist saves and announces, SetupUpgrade applies, and SetLvl does all three
 * once Init has run. The last tests cover calls made before Init or without an UpgradeDB.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UpgradeFixtures.h"
#include "game/upgrades/PlayerCapacityUpgrade.h"
#include "game/upgrades/PlayerSpeedUpgrade.h"

using namespace magicshop;
using engine::LogLevel;
using upgrades_test::RecordingUpgrade;
using upgrades_test::UpgradeTest;

namespace {

using Journal = std::vector<std::string>;
using Announced = std::vector<UpgradeData*>;

// A speed upgrade of a class of its own, derived from the player speed upgrade.
class TunedSpeedUpgrade final : public PlayerSpeedUpgrade {};

// Compares addresses, not ids or contents, so the pointer must be that of the very object held in
// the pool.
UpgradeMatcher Is(const UpgradeData* wanted) {
    return [wanted](const UpgradeData& upgrade) { return &upgrade == wanted; };
}
UpgradeMatcher None() {
    return [](const UpgradeData&) { return false; };
}

TEST_F(UpgradeTest, TheControllerRegistersItselfReplacingAnEarlierOne) {
    UpgradeController* found = nullptr;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(this, found, false));
    EXPECT_EQ(found, controller);
    // Creating the second controller is enough to replace the first in the registry; no Init call
    // is needed.
    auto* second = Create<UpgradeController>("SecondController");
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(this, found, false));
    EXPECT_EQ(found, second);
}

TEST_F(UpgradeTest, InitAppliesEverySavedLevelInPoolOrderAndNothingElse) {
    auto speed = AddRecording("speed");
    auto capacity = AddRecording("capacity");
    auto prices = AddRecording("prices");
    controller->upgrades.emplace_back(nullptr);  // an editor slot left empty
    // Saved in another order than the pool's, next to the level of an upgrade that left the pool.
    upgradeDB->upgradeLvls.Set(prices->Id(), 2);
    upgradeDB->upgradeLvls.Set(4242, 3);
    upgradeDB->upgradeLvls.Set(speed->Id(), 1);

    controller->Init();

    // Prices was saved first, yet speed leads because it stands first in the pool. Capacity has no
    // saved level and the empty slot has no upgrade, so neither adds a line.
    EXPECT_EQ(journal, (Journal{"speed:1 saved 1", "prices:2 saved 2"}));
    EXPECT_TRUE(announced.empty()) << "Init announces nothing";
    EXPECT_EQ(SavedLvl(*capacity), -1) << "an upgrade nobody registered gets no level";
    // The three entries are those set above: prices, 4242 and speed. Init neither adds one for
    // capacity nor drops the unknown one.
    EXPECT_EQ(upgradeDB->upgradeLvls.Count(), 3u);
    EXPECT_EQ(upgradeDB->upgradeLvls.Get(4242), 3) << "unknown saved levels stay as they are";
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

TEST_F(UpgradeTest, SetLvlSavesThenAppliesThenAnnouncesAnyLevelEveryTime) {
    auto speed = AddRecording("speed");
    controller->Init();
    // No journal has a size of -1, so the 1 expected below proves that the handler ran, and that
    // it ran after Setup had written its line.
    int journalAtAnnouncement = -1;
    controller->UpgradeDataUpdated.Subscribe(
        [&](UpgradeData*) { journalAtAnnouncement = static_cast<int>(journal.size()); });

    controller->SetLvl(*speed, 2);
    EXPECT_EQ(journal, Journal{"speed:2 saved 2"}) << "the level is saved before it is applied";
    EXPECT_EQ(journalAtAnnouncement, 1) << "and applied before it is announced";
    EXPECT_EQ(announced, Announced{speed.get()});

    controller->SetLvl(*speed, 2);   // the same level again: saved, applied and announced again
    controller->SetLvl(*speed, 17);  // no range check
    controller->SetLvl(*speed, 1);   // nor an order check
    EXPECT_EQ(journal,
              (Journal{"speed:2 saved 2", "speed:2 saved 2", "speed:17 saved 17", "speed:1 saved 1"}));
    EXPECT_EQ(announced.size(), 4u);
    EXPECT_EQ(SavedLvl(*speed), 1);
}

TEST_F(UpgradeTest, SetLvlByMatcherTakesTheFirstAcceptedEntry) {
    auto first = AddRecording("first");
    auto second = AddRecording("second");
    controller->Init();
    // This matcher accepts both entries, so pool order decides and only the first gets level 3.
    controller->SetLvl([](const UpgradeData&) { return true; }, 3);
    controller->SetLvl(Is(second.get()), 4);
    EXPECT_EQ(journal, (Journal{"first:3 saved 3", "second:4 saved 4"}));
    EXPECT_EQ(announced, (Announced{first.get(), second.get()}));
}

TEST_F(UpgradeTest, AMatcherThatFindsNothingLogsAndChangesNothing) {
    auto speed = AddRecording("speed");
    upgradeDB->upgradeLvls.Set(speed->Id(), 1);
    controller->Init();
    // Init has applied the saved level and written "speed:1 saved 1"; clearing it leaves the
    // journal to the calls below.
    journal.clear();

    // Starts out non-null, so the null check shows that a failed search resets the output pointer
    // instead of leaving it alone.
    UpgradeData* found = speed.get();
    EXPECT_FALSE(controller->TryFindUpgradeData(None(), found));
    EXPECT_EQ(found, nullptr);
    controller->SetLvl(None(), 3);
    controller->SetLvlIfNotExist(None(), 0);
    controller->SetupUpgrade(None());

    // One line comes from each of the four calls above: the search itself, SetLvl,
    // SetLvlIfNotExist and SetupUpgrade.
    EXPECT_EQ(LogCount(LogLevel::Log, UpgradeController::kNotFound), 4);
    EXPECT_EQ(harness.GetLog().Size(), 4u);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(upgradeDB->upgradeLvls.Count(), 1u);
    EXPECT_EQ(SavedLvl(*speed), 1);
}

TEST_F(UpgradeTest, RegisteringKeepsASavedLevelAndAnnouncesItWithoutApplyingIt) {
    auto speed = AddRecording("speed");
    auto capacity = AddRecording("capacity");
    upgradeDB->upgradeLvls.Set(speed->Id(), 3);

    // The overloads by matcher and by reference keep the same rule: speed keeps its 3 although 0
    // is offered, while capacity has no entry and takes the 0.
    controller->SetLvlIfNotExist(Is(speed.get()), 0);
    controller->SetLvlIfNotExist(*capacity, 0);

    EXPECT_EQ(SavedLvl(*speed), 3);
    EXPECT_EQ(SavedLvl(*capacity), 0);
    EXPECT_EQ(announced, (Announced{speed.get(), capacity.get()}));
    EXPECT_TRUE(journal.empty()) << "registering never applies a level";
}

TEST_F(UpgradeTest, ALevelRegisteredAfterInitTakesEffectOnlyThroughSetupUpgrade) {
    auto speed = AddRecording("speed");
    auto fireplace = AddRecording("fireplace");
    controller->SetLvlIfNotExist(*speed, 0);  // before Init, as the player does
    controller->Init();
    EXPECT_EQ(journal, Journal{"speed:0 saved 0"});

    controller->SetLvlIfNotExist(Is(fireplace.get()), 0);  // a station built later
    EXPECT_EQ(journal.size(), 1u);
    // Drops the announcements of both registrations, so the last check sees those of SetupUpgrade
    // alone.
    announced.clear();
    controller->SetupUpgrade(Is(fireplace.get()));
    EXPECT_EQ(journal, (Journal{"speed:0 saved 0", "fireplace:0 saved 0"}));
    EXPECT_TRUE(announced.empty()) << "SetupUpgrade announces nothing";
}

TEST_F(UpgradeTest, SetupUpgradeWithoutASavedLevelAppliesNothing) {
    auto fireplace = AddRecording("fireplace");
    controller->Init();
    // The upgrade is in the pool, so nothing is logged as not found; the missing saved level alone
    // keeps Setup from being called.
    controller->SetupUpgrade(Is(fireplace.get()));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(SavedLvl(*fireplace), -1);
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

TEST_F(UpgradeTest, RegisteringByClassPicksTheFirstEntryOfThatClassOrADerivedOne) {
    auto other = AddRecording("other");
    auto tuned = AddToPool(std::make_shared<TunedSpeedUpgrade>());
    auto plain = AddToPool(std::make_shared<PlayerSpeedUpgrade>());

    // A RecordingUpgrade is no PlayerSpeedUpgrade, so the first entry is passed over. The tuned
    // one matches through its base class and stands before the plain one.
    controller->SetLvlIfNotExist<PlayerSpeedUpgrade>(0);
    EXPECT_EQ(announced, Announced{tuned.get()});
    EXPECT_EQ(SavedLvl(*tuned), 0);
    EXPECT_EQ(SavedLvl(*plain), -1);

    // With the base class as the filter the first pool entry fits, so it is now the recording
    // upgrade that gets level 2.
    controller->SetLvlIfNotExist<UpgradeData>(2);
    EXPECT_EQ(announced, (Announced{tuned.get(), other.get()}));
    EXPECT_EQ(SavedLvl(*other), 2);

    controller->SetLvlIfNotExist<PlayerCapacityUpgrade>(0);  // none in the pool
    EXPECT_EQ(LogCount(LogLevel::Log, UpgradeController::kNotFound), 1);
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_EQ(upgradeDB->upgradeLvls.Count(), 2u);
}

TEST_F(UpgradeTest, IsUpgradeExistInDbTellsRegisteredUpgradesFromOthers) {
    auto speed = AddRecording("speed");
    auto capacity = AddRecording("capacity");
    controller->SetLvlIfNotExist(*speed, 0);
    controller->Init();
    EXPECT_TRUE(controller->IsUpgradeExistInDb(speed.get()));
    EXPECT_FALSE(controller->IsUpgradeExistInDb(capacity.get()));
    EXPECT_FALSE(controller->IsUpgradeExistInDb(nullptr));
    // SetLvl needs no earlier registration: it creates the entry that the next check finds.
    controller->SetLvl(*capacity, 1);
    EXPECT_TRUE(controller->IsUpgradeExistInDb(capacity.get()));
}

TEST_F(UpgradeTest, TheLevelsKeyIsTheAssetsId) {
    auto speed = AddRecording("speed");
    // The id is the key in the saved table, so it is assigned before a level is saved under it.
    speed->AssignFileId(700123);
    controller->Init();
    controller->SetLvl(*speed, 2);
    EXPECT_EQ(upgradeDB->upgradeLvls.Get(700123), 2);
}

TEST_F(UpgradeTest, BeforeInitSetLvlAndTheRegistrationTestRefuseWithAnError) {
    auto speed = AddRecording("speed");
    controller->SetLvl(*speed, 1);
    EXPECT_FALSE(controller->IsUpgradeExistInDb(speed.get()));
    // One error comes from SetLvl and one from IsUpgradeExistInDb.
    EXPECT_EQ(LogCount(LogLevel::Error, UpgradeController::kNotInitialized), 2);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(upgradeDB->upgradeLvls.Count(), 0u);
}

TEST_F(UpgradeTest, WithoutTheSavedRecordNothingIsRegisteredOrApplied) {
    MC::RemoveInstance();  // a registry without UpgradeDB
    auto* lone = Create<UpgradeController>("LoneController");
    // Built by hand because AddRecording would put it into the pool of the fixture's controller
    // instead of this one's.
    auto speed = std::make_shared<RecordingUpgrade>("speed", journal);
    lone->upgrades.emplace_back(speed);
    int announcements = 0;
    lone->UpgradeDataUpdated.Subscribe([&](UpgradeData*) { ++announcements; });
    lone->SetLvlIfNotExist(*speed, 0);
    lone->SetLvlIfNotExist(Is(speed.get()), 0);
    lone->SetupUpgrade(Is(speed.get()));
    lone->Init();
    // One warning for each call that needs the record: two registrations, SetupUpgrade and Init.
    EXPECT_EQ(
        LogCount(LogLevel::Warning, "Object of type magicshop::UpgradeDB was not found in the Mediator."), 4);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(announcements, 0);
}

}  // namespace
