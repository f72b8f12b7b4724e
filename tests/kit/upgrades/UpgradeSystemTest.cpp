/*
 * Checks a registry that ties identifiers to upgradable objects and keeps their levels in a map
 * supplied by the owner. Add registers an object and makes sure a level is stored, TryUpgrade
 * raises the stored level and notifies the object, and TryActualizeLevel passes the stored level
 * on unchanged. Objects and levels are separate: a level can be present before its object is
 * registered, as after loading a game. The tests therefore look at both sides, the map directly
 * and the levels each object was told.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/collections/OrderedMap.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/base/LogCapture.h"
#include "engine/testing/SceneHarness.h"
#include "kit/upgrades/UpgradeSystem.h"

using namespace engine;
using namespace magicshop;

namespace {

// Notes every level it is told.
struct Dial : IUpgradable {
    // Keeps the whole history and not just the last level, so a repeated or unexpected call shows
    // up.
    std::vector<int> levels;
    void Upgrade(int level) override { levels.push_back(level); }
};

// An upgradable scene component.
class UpgradableLamp : public Component, public IUpgradable {
public:
    std::vector<int> levels;
    void Upgrade(int level) override { levels.push_back(level); }
};

using Levels = SerializedDictionary<std::string, int>;

struct Shop {
    // Must come before `system`, whose initialiser takes this map together with the base level 2.
    std::shared_ptr<Levels> saved = std::make_shared<Levels>();
    UpgradeSystem<std::string> system{saved, 2};
    Dial speed;
    Dial capacity;
};

// Reads the map without going through the system. -100 stands for a missing entry and equals no
// level expected here, so an absent level cannot pass for a stored one.
int Level(const Shop& shop, const std::string& id) {
    const int* level = shop.saved->Find(id);
    return level ? *level : -100;
}

}  // namespace

// Add without a level stores the base level 2, and with one it stores the given 5. A level already
// in the map wins over both: capacity keeps 7 although 0 is passed. One object may stand under two
// identifiers.
TEST(UpgradeSystem, ANewIdentifierTakesTheBaseLevelAndASavedOneKeepsItsLevel) {
    Shop shop;
    shop.saved->Set("capacity", 7);
    EXPECT_EQ(shop.system.Add("speed", &shop.speed, SetMode::None), AddUpgradableResult::Added);
    EXPECT_EQ(shop.system.Add("price", &shop.speed, 5, SetMode::None), AddUpgradableResult::Added);
    EXPECT_EQ(shop.system.Add("capacity", &shop.capacity, 0, SetMode::None),
              AddUpgradableResult::AddedAndLevelAlreadyContains);
    EXPECT_EQ(Level(shop, "speed"), 2);
    EXPECT_EQ(Level(shop, "price"), 5);
    EXPECT_EQ(Level(shop, "capacity"), 7);
    EXPECT_TRUE(shop.speed.levels.empty()) << "adding tells the object nothing";
}

TEST(UpgradeSystem, AnIdentifierKeepsItsFirstObjectUnlessForced) {
    Shop shop;
    Dial second;
    LogCapture log;
    shop.system.Add("speed", &shop.speed, SetMode::None);
    // The result tells about the level, which the first Add stored; the warning is what tells that
    // the second object was not taken.
    EXPECT_EQ(shop.system.Add("speed", &second, SetMode::None),
              AddUpgradableResult::AddedAndLevelAlreadyContains);
    EXPECT_EQ(log.Count(LogLevel::Warning, "UpgradeSystem already contains object with identifier: speed"),
              1);
    // Which object hears the level shows which one is registered.
    shop.system.TryUpgrade("speed", 3);
    EXPECT_EQ(shop.speed.levels, std::vector<int>{3});
    EXPECT_TRUE(second.levels.empty());

    log.Clear();
    // Force replaces the object without a warning, and from then on the first one hears nothing
    // more.
    shop.system.Add("speed", &second, SetMode::Force);
    EXPECT_EQ(log.Size(), 0u);
    shop.system.TryUpgrade("speed", 4);
    EXPECT_EQ(second.levels, std::vector<int>{4});
    EXPECT_EQ(shop.speed.levels, std::vector<int>{3});
}

// The two numbers are independent: the stored level goes up by one, from the base 2 to 3, while
// the object is told the 9 that was passed in.
TEST(UpgradeSystem, AnUpgradeRaisesTheStoredLevelAndTellsTheObjectTheGivenLevel) {
    Shop shop;
    shop.system.Add("speed", &shop.speed, SetMode::None);
    EXPECT_TRUE(shop.system.TryUpgrade("speed", 9));
    EXPECT_EQ(Level(shop, "speed"), 3);
    EXPECT_EQ(shop.speed.levels, std::vector<int>{9});
}

TEST(UpgradeSystem, ReapplyingASavedLevelOnEveryStartLeavesItAsItIs) {
    Shop shop;
    shop.saved->Set("speed", 3);  // loaded from the saved game
    for (int start = 0; start < 3; ++start) {
        Dial lamp;  // each start registers a new object and applies the saved level to it
        // The previous round's lamp is gone but its registration remains. Without Force that old
        // entry would be kept and the new lamp would never be told its level.
        shop.system.Add("speed", &lamp, SetMode::Force);
        // TryUpgrade would add one on every start, so 3 would become 6 after three rounds; this
        // call only repeats the stored level.
        EXPECT_TRUE(shop.system.TryActualizeLevel("speed"));
        EXPECT_EQ(lamp.levels, std::vector<int>{3}) << "start " << start;
        EXPECT_EQ(Level(shop, "speed"), 3) << "start " << start;
    }
    EXPECT_FALSE(shop.system.TryActualizeLevel("unknown"));
}

// A saved level alone does not make an identifier upgradable. Each of the three calls warns once,
// and none of them changes the saved level or adds an entry.
TEST(UpgradeSystem, AnUnregisteredIdentifierIsNotUpgraded) {
    Shop shop;
    shop.saved->Set("speed", 4);
    LogCapture log;
    EXPECT_FALSE(shop.system.TryUpgrade("speed", 5));
    EXPECT_FALSE(shop.system.TryUpgrade("", 5));
    EXPECT_FALSE(shop.system.TryActualizeLevel("speed"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "IUpgradable object not found."), 3);
    EXPECT_EQ(Level(shop, "speed"), 4);
    EXPECT_EQ(shop.saved->Find(""), nullptr);
}

// An identifier with no level gives 0 without a warning, while a missing identifier gives -1 with
// one. Starting from 99 shows that the output is written in both failures.
TEST(UpgradeSystem, LevelLookupsTellAMissingLevelFromAMissingIdentifier) {
    Shop shop;
    shop.saved->Set("speed", 6);
    struct Case {
        std::string id;
        bool found;
        int level;
        int warnings;
    };
    const Case cases[] = {{"speed", true, 6, 0}, {"price", false, 0, 0}, {"", false, -1, 1}};
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's warning out of the next count.
        LogCapture log;
        int level = 99;
        EXPECT_EQ(shop.system.TryGetLevel(c.id, level), c.found) << c.id;
        EXPECT_EQ(level, c.level) << c.id;
        EXPECT_EQ(log.Count(LogLevel::Warning, "Identifier is null."), c.warnings) << c.id;
    }
}

TEST(UpgradeSystem, AMissingIdentifierIsRefused) {
    Shop shop;
    LogCapture log;
    EXPECT_EQ(shop.system.Add("", &shop.speed, SetMode::Force), AddUpgradableResult::Failed);
    // Starts at a real object, so the null afterwards proves that a failed lookup clears the
    // output.
    IUpgradable* found = &shop.capacity;
    EXPECT_FALSE(shop.system.TryGet("", found));
    EXPECT_EQ(found, nullptr);
    // One warning comes from Add and one from TryGet; even Force does not get past the check.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Identifier is null."), 2);
    EXPECT_EQ(shop.saved->Find(""), nullptr);

    shop.system.Add("speed", &shop.speed, SetMode::None);
    EXPECT_TRUE(shop.system.TryGet("speed", found));
    EXPECT_EQ(found, &shop.speed);
    EXPECT_FALSE(shop.system.TryGet("price", found));
    EXPECT_EQ(found, nullptr);
}

// Uses integer identifiers and a different map type, which shows that 0 is an ordinary key. The
// system is not told about the destruction and has to find out when the object is next needed.
TEST(UpgradeSystem, ADestroyedComponentCountsAsNotRegistered) {
    SceneHarness harness;
    RegisterEngineComponents();
    auto levels = std::make_shared<OrderedMap<int, int>>();
    UpgradeSystem<int, OrderedMap<int, int>> system(levels, 0);
    auto* lamp = harness.GetScene().CreateGameObject("Lamp")->AddComponent<UpgradableLamp>();
    auto* spare = harness.GetScene().CreateGameObject("Spare")->AddComponent<UpgradableLamp>();
    EXPECT_EQ(system.Add(0, lamp, SetMode::None), AddUpgradableResult::Added)
        << "0 is an identifier like any";
    harness.GetScene().Destroy(&lamp->GetGameObject());
    LogCapture log;
    EXPECT_FALSE(system.TryUpgrade(0, 1));
    EXPECT_EQ(log.Count(LogLevel::Warning, "IUpgradable object not found."), 1);

    log.Clear();
    // No Force is needed because a destroyed object no longer holds its identifier. The level
    // stored by the first Add is still 0, so the upgrade below brings it to 1.
    system.Add(0, spare, SetMode::None);
    EXPECT_EQ(log.Size(), 0u) << "the dead object gives its identifier up";
    EXPECT_TRUE(system.TryUpgrade(0, 1));
    EXPECT_EQ(spare->levels, std::vector<int>{1});
    EXPECT_EQ(*levels->Find(0), 1);
}

// Registering through a shared pointer makes the system a co-owner. The weak pointer observes the
// object without keeping it alive, so after the inner block only the registration can be doing so.
TEST(UpgradeSystem, ASharedObjectIsKeptAliveWhileRegistered) {
    Shop shop;
    std::weak_ptr<Dial> watch;
    {
        auto dial = std::make_shared<Dial>();
        watch = dial;
        shop.system.Add("speed", dial, 1, SetMode::None);
    }
    // Has to be an ASSERT: if the object were gone, the lock below would give null and be
    // dereferenced.
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(shop.system.TryUpgrade("speed", 2));
    EXPECT_EQ(watch.lock()->levels, std::vector<int>{2});
}
