/*
 * Runs the two level checks, CheckStations and CheckSavedIds, on small levels written as JSON text
 * and compares the returned lines word for word. A Fixture holds the parts that vary, Text() joins
 * them into one scene, and Load() reads it into the harness and finds the queue and the upgrade
 * controller by instance id. Type registration has to come before the load, so the test class does
 * it in its constructor. The log is captured around each check, because a problem must be both
 * returned and logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppRegistration.h"
#include "core/registry/MC.h"
#include "engine/assets/SceneFile.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/LevelRules.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/production/BuildingQueueManager.h"
#include "game/upgrades/UpgradeController.h"

namespace {

using namespace magicshop;

// Small levels made of the shop's own station templates: a shelf (controller 20002), a fireplace
// (controller 10002), both of books unless changed, the item prices asset and a boxer.
struct Fixture {
    // JSON pasted in as it stands, in build order. An entry is a station's idBase plus 2, so the
    // shelf placed at 20000 is queued as 20002.
    std::string queue = "[20002, 10002]";
    std::string shelfKind = "MagicBook";
    std::string fireplaceKind = "MagicBook";
    // Follows the fireplace object directly, so a value that isn't empty must start with a comma
    // to keep the JSON valid.
    std::string extraStations;
    bool boxer = true;

    // The pieces are joined without escaping, so a kind must not contain a quote. Load() looks up
    // ids 2 and 4, and 700004 is the one upgrade this level knows.
    std::string Text() const {
        std::string text = R"({"objects": [
          {"id": 1, "name": "Upgrades", "components": [{"type": "UpgradeController", "id": 2, "fields": {"upgrades": [700004]}}]},
          {"id": 3, "name": "Queue", "components": [{"type": "BuildingQueueManager", "id": 4, "fields": {"controllersQueue": )" +
                           queue + R"(}}]},
          {"place": "Stations/Shelf", "idBase": 20000, "name": "BooksShelf",
           "set": [{"object": "Logic/Storage", "component": "PrecalculatedImmutableStorage",
                    "fields": {"acceptedResourceTypes": [{"value": ")" +
                           shelfKind + R"("}]}}]},
          {"place": "Stations/Fireplace", "idBase": 10000, "name": "BooksFireplace",
           "set": [{"object": "Logic", "component": "CommonResourceGenerator",
                    "fields": {"generatingType": {"value": ")" +
                           fireplaceKind + R"("}}}]})" + extraStations;
        // The boxer takes MagicBook whatever the stations handle, so changing both stations to
        // another kind also breaks the boxer rule.
        if (boxer)
            text += R"(, {"id": 5, "name": "Boxer", "components": [{"type": "ResourceBoxer", "id": 6,
                         "fields": {"acceptedResourceTypes": [{"value": "MagicBook"}]}}]})";
        return text + "]}";
    }
};

class LevelRulesTest : public ::testing::Test {
protected:
    LevelRulesTest() {
        MC::RemoveInstance();
        app::RegisterAllTypes();
    }
    // Runs while the harness and its scene still exist, since members are destroyed after this
    // body. Removing the instance at both ends keeps one test's instance out of the next.
    ~LevelRulesTest() override { MC::RemoveInstance(); }

    // Also sets `upgrades`, so call it before reading that member. The result is null when object
    // 4 is absent or of another type, and callers assert on it. A failed load is reported with
    // EXPECT because ASSERT can't be used in a function that returns a value.
    BuildingQueueManager* Load(const Fixture& fixture) {
        engine::SceneLoadResult loaded =
            engine::SceneFile::LoadText(harness.GetScene(), fixture.Text(), "rules.scene.json");
        EXPECT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
        upgrades = dynamic_cast<UpgradeController*>(harness.GetScene().FindByInstanceId(2));
        return dynamic_cast<BuildingQueueManager*>(harness.GetScene().FindByInstanceId(4));
    }

    engine::SceneHarness harness;
    UpgradeController* upgrades = nullptr;
};

Fixture Queue(std::string queue, std::string extraStations = "") {
    Fixture fixture;
    fixture.queue = std::move(queue);
    fixture.extraStations = std::move(extraStations);
    return fixture;
}
Fixture Kinds(std::string shelf, std::string fireplace) {
    Fixture fixture;
    fixture.shelfKind = std::move(shelf);
    fixture.fireplaceKind = std::move(fireplace);
    return fixture;
}
Fixture WithoutBoxer() {
    Fixture fixture;
    fixture.boxer = false;
    return fixture;
}

struct RuleCase {
    const char* name;
    Fixture fixture;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RuleCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& rule, std::ostream* out) {
    *out << rule.name;
}

// Seven lines in the order they are expected: price levels 0 to 5, then the boxer.
std::vector<std::string> NoPriceForHerbs() {
    std::vector<std::string> lines;
    for (int level = 0; level < 6; ++level)
        lines.push_back("Item prices level " + std::to_string(level) + " has no price for MagicHerb");
    lines.push_back("The cashbox boxer \"Boxer\" does not take MagicHerb");
    return lines;
}

class LevelRuleCases : public LevelRulesTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(LevelRuleCases, EachBrokenRuleIsOneLine) {
    const RuleCase& rule = GetParam();
    BuildingQueueManager* queue = Load(rule.fixture);
    ASSERT_NE(queue, nullptr);
    // Created after the load, so that messages from loading don't count towards the errors below.
    engine::LogCapture log;
    std::vector<std::string> problems = LevelRules::CheckStations(harness.GetScene(), *queue, upgrades);
    EXPECT_EQ(problems, rule.expected);
    // Only the number of errors is compared here; the wording is covered by the returned lines.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), rule.expected.size());
}

// Entry numbers in the messages count from 1: in [20002, 10002, 20002] the repeat is entry 3. Case
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelRuleCases,
    ::testing::Values(
        RuleCase{"ShelfThenFireplace", Fixture{}, {}},
        RuleCase{"FireplaceBeforeItsShelf", Queue("[10002, 20002]"),
                 {"Fireplace \"BooksFireplace\" makes MagicBook, but no shelf for MagicBook is built before it or "
                  "with it"}},
        RuleCase{"NoShelfForTheKind", Kinds("MagicPotion", "MagicBook"),
                 {"Fireplace \"BooksFireplace\" makes MagicBook, but no shelf for MagicBook is built before it or "
                  "with it"}},
        RuleCase{"TwoShelvesOfOneKind",
                 Queue("[20002, 21002, 10002]", R"(, {"place": "Stations/Shelf", "idBase": 21000, "name": "SpareShelf"})"),
                 {"Shelf \"SpareShelf\" takes MagicBook, which an earlier shelf already takes"}},
        RuleCase{"AnEntryTwice", Queue("[20002, 10002, 20002]"),
                 {"Build queue entry 3 (\"BooksShelf\") is already in the queue"}},
        RuleCase{"AKindWithoutPriceOrBoxer", Kinds("MagicHerb", "MagicHerb"),
                 NoPriceForHerbs()},
        RuleCase{"NoBoxer", WithoutBoxer(), {"The level has no cashbox boxer: no customer can pay"}}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return std::string(param.param.name); });

// Each dictionary gets one id the level has and one it lacks, so only the second of each may be
// reported.
TEST_F(LevelRulesTest, SavedIdsTheLevelNoLongerHasAreKeptAndWarnedAbout) {
    BuildingQueueManager* queue = Load(Fixture{});
    ASSERT_NE(queue, nullptr);
    LevelDB level;
    level.buildingsDataDictionary.Add(20002, 0);
    level.buildingsDataDictionary.Add(99002, 15);  // a station of an older level
    UpgradeDB upgradeLevels;
    upgradeLevels.upgradeLvls.Set(700004, 2);
    upgradeLevels.upgradeLvls.Set(799999, 3);  // an upgrade of an older level

    engine::LogCapture log;
    std::vector<std::string> warnings = LevelRules::CheckSavedIds(level, upgradeLevels, *queue, upgrades);
    std::vector<std::string> expected = {
        "Saved building 99002 is not in this level: kept in the saved game and ignored",
        "Saved upgrade 799999 is not in this level: kept in the saved game and ignored"};
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning), expected);
    // The check must leave the unknown entries in place, with their values unchanged.
    EXPECT_TRUE(level.buildingsDataDictionary.ContainsKey(99002));
    EXPECT_EQ(upgradeLevels.upgradeLvls.Get(799999), 3);
}

}  // namespace
