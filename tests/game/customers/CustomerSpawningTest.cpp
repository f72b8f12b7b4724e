/*
 * Checks when customers arrive and what they ask for. The spawning tests step a whole ShopScene
 * and watch the portal and the manager's customers, while the shopping list tests draw from a
 * randomizer many times and look at the lists alone. Config and Kinds feed both sorts of test. The
 * shared random generator is seeded where frequencies are measured, so that those numbers repeat.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/base/Random.h"
#include "game/customers/RandomizerNpcResourceData.h"
#include "tests/game/customers/CustomerFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::customers_test;

namespace {

// Just the three list settings vary; the crowd is one and the wait one second. Values are stored
// unchecked, which lets a test build a broken record on purpose.
std::shared_ptr<NpcManagerConfig> Config(int minCount, int maxCount, int maxKinds) {
    auto config = std::make_shared<NpcManagerConfig>();
    config->maxNpcCount = 1;
    config->minSpawnTime = 1;
    config->maxSpawnTime = 1;
    config->minResourcesAmount = minCount;
    config->maxResourcesAmount = maxCount;
    config->maxNeededResourcesTypesAmount = maxKinds;
    return config;
}

// The order of the names is kept, and it matters where a list too big for the backpack loses its
// last kinds first.
std::shared_ptr<std::vector<ResourceType>> Kinds(std::vector<std::string> names) {
    auto kinds = std::make_shared<std::vector<ResourceType>>();
    for (const std::string& name : names) kinds->emplace_back(name);
    return kinds;
}

}  // namespace

TEST(CustomerSpawning, NoCustomerComesUntilAKindIsProducedAndItsShelfBuiltThenListsHoldOnlyThatKind) {
    ShopScene s;
    s.Start();
    // Ten seconds span several spawn intervals of 2 s, so an empty shop here is not a matter of
    // looking too early.
    s.harness.StepSeconds(10);
    EXPECT_TRUE(s.manager->Npcs().empty()) << "no fireplace built yet";
    EXPECT_FALSE(s.portal->IsPlaying());

    s.Produce(Book());  // a fireplace of a kind whose shelf is not built
    s.harness.StepSeconds(10);
    EXPECT_TRUE(s.manager->Npcs().empty()) << "nobody could serve a book";

    s.Produce(Potion());
    // The limit adds up the 2 s interval, the second behind the portal and 0.1 s of slack.
    ASSERT_TRUE(s.StepUntil([&] { return !s.manager->Npcs().empty(); }, 2 + 1 + 0.1));
    Npc* customer = s.LiveNpcs().front();
    ASSERT_EQ(customer->RequiredResourceData()->Count(), 1u);
    EXPECT_EQ(customer->RequiredResourceData()->Get(Potion()), 2);
    EXPECT_FALSE(customer->RequiredResourceData()->ContainsKey(Book()));
}

TEST(CustomerSpawning, ThePortalPlaysOneSecondBeforeEachCustomerAndAFullShopStartsNoPortal) {
    ShopScene s;
    s.Produce(Potion());
    s.Start();
    // The first attempt comes 1 s after the start; the customer 1 s after the portal.
    s.harness.StepSeconds(1.01);
    EXPECT_TRUE(s.portal->IsEmitting());
    EXPECT_TRUE(s.manager->Npcs().empty());
    // The clock is now at about 1.91 s, and after the next step at about 2.06 s, so the arrival
    // expected at 2 s is caught between two checks.
    s.harness.StepSeconds(0.9);
    EXPECT_TRUE(s.manager->Npcs().empty()) << "still behind the portal";
    s.harness.StepSeconds(0.15);
    ASSERT_EQ(s.manager->Npcs().size(), 1u);
    s.harness.StepFrames(2);
    EXPECT_FALSE(s.portal->IsEmitting());

    // One customer is the limit: the attempts every 2 s pass without a portal.
    for (int i = 0; i < 150; ++i) {
        // 150 steps of 0.05 s make 7.5 s, which covers at least three attempts. A portal playing
        // for a second could not slip between two such checks.
        s.harness.StepSeconds(0.05);
        ASSERT_FALSE(s.portal->IsEmitting()) << "at " << i * 0.05 << " s";
    }
    EXPECT_EQ(s.manager->Npcs().size(), 1u);
}

TEST(CustomerSpawning, ACapacityLevelTakesEffectAtTheNextCheck) {
    ShopScene s;
    s.Produce(Potion());
    s.Start();
    ASSERT_TRUE(s.StepUntil([&] { return s.manager->Npcs().size() == 1; }, 3));
    s.harness.StepSeconds(4);
    EXPECT_EQ(s.manager->Npcs().size(), 1u);
    // One item per list instead of the fixture's two, so the count shows which record a customer's
    // list was drawn from.
    std::shared_ptr<NpcManagerConfig> more = Config(1, 1, 1);
    more->maxNpcCount = 2;
    more->minSpawnTime = more->maxSpawnTime = 0.5f;
    s.manager->SetConfig(more);
    // Compares the pointers, not the contents: a corrected copy with equal values would fail.
    EXPECT_EQ(s.manager->Config(), more) << "a valid level record is used as it is";
    // The wait already running may still be the old 2 s; the new 0.5 s, the portal's second and
    // 0.1 s of slack come on top, 3.6 s in all.
    ASSERT_TRUE(s.StepUntil([&] { return s.manager->Npcs().size() == 2; }, 2 + 0.5 + 1.1));
    EXPECT_EQ(s.LiveNpcs().back()->RequiredResourceData()->Get(Potion()), 1) << "drawn with the new counts";
    EXPECT_EQ(s.LiveNpcs().front()->RequiredResourceData()->Get(Potion()), 2) << "the first keeps its list";
}

TEST(ShoppingList, CountsAndKindsFollowTheirDrawsAndTheListFitsTheBackpack) {
    // With a fixed seed the draws repeat from run to run, so the tolerances below cannot fail by
    // chance now and then.
    Random::Shared().Seed(7);
    // One kind, counts 1..3: each count about a third of the time.
    RandomizerNpcResourceData single(Kinds({"A"}), Config(1, 3, 1));
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) {
        auto list = single.GetRandomResourceData();
        ASSERT_EQ(list->Count(), 1u);
        ++counts[list->Get(ResourceType("A"))];
    }
    EXPECT_EQ(counts.size(), 3u);
    // For 3000 draws at one third the standard deviation is about 26, so 120 is a wide margin that
    // still exposes a lopsided draw.
    for (int count = 1; count <= 3; ++count) EXPECT_NEAR(counts[count], 1000, 120) << count;

    // Three kinds cut towards one: each kind joins half of the time, so all three are on a list
    // one time in seven; their two drawn positions then coincide a third of the time, and only
    // then does a list keep two kinds (1/21).
    RandomizerNpcResourceData three(Kinds({"A", "B", "C"}), Config(1, 1, 1));
    int twoKinds = 0;
    for (int i = 0; i < 3000; ++i) {
        auto list = three.GetRandomResourceData();
        ASSERT_GE(list->Count(), 1u);
        ASSERT_LE(list->Count(), 2u);
        if (list->Count() == 2) ++twoKinds;
    }
    // The expected number is 142 after integer division, with a standard deviation near 12, so 40
    // allows for more than three of them.
    EXPECT_NEAR(twoKinds, 3000 / 21, 40);

    // A list never asks for more than the customer can carry: the last kinds are cut first, and
    // the first kind keeps at least one item.
    RandomizerNpcResourceData big(Kinds({"A", "B", "C"}), Config(3, 3, 3));
    for (int i = 0; i < 100; ++i) {
        auto fits = big.GetRandomResourceData(4);
        int total = 0;
        for (const auto& [kind, count] : *fits) total += count;
        // Each kind asks for 3. With room for 4, a single kind keeps its 3, while two or three
        // kinds are cut to 3 and 1, which makes 4.
        ASSERT_EQ(total, fits->Count() == 1 ? 3 : 4);
        EXPECT_EQ(fits->begin()->second, 3);
        auto tiny = big.GetRandomResourceData(0);
        ASSERT_EQ(tiny->Count(), 1u);
        EXPECT_EQ(tiny->begin()->second, 1);
    }
}

TEST(ShoppingList, BrokenConfigsAreCorrectedWithOneWarningAndEveryDrawEnds) {
    // The first three numbers go into the record, the fields are names the warning must mention,
    // and the last three numbers are what the manager must then use.
    struct Case {
        const char* name;
        int minCount, maxCount, maxKinds;
        std::vector<std::string> fields;
        int expectedMin, expectedMax, expectedKinds;
    };
    // The expected results follow one pattern: the minimum and the number of kinds are at least
    // one, and the maximum is no lower than the minimum. So 4 and 2 become 4 and 4, and -3 and -1
    // become 1 and 1.
    const std::vector<Case> cases = {
        {"minimum above maximum", 4, 2, 1, {"maxResourcesAmount"}, 4, 4, 1},
        {"minimum of zero", 0, 2, 1, {"minResourcesAmount"}, 1, 2, 1},
        {"negative counts", -3, -1, 1, {"minResourcesAmount", "maxResourcesAmount"}, 1, 1, 1},
        {"no kind per list", 1, 2, 0, {"maxNeededResourcesTypesAmount"}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopScene s;
        // Opened after the scene is built, so that the warning counted below comes from this
        // SetConfig and not from the fixture's own.
        LogCapture log;
        std::shared_ptr<NpcManagerConfig> broken = Config(c.minCount, c.maxCount, c.maxKinds);
        s.manager->SetConfig(broken);
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        std::string warning = log.Texts(LogLevel::Warning).front();
        EXPECT_EQ(warning.rfind(NpcManager::CorrectedConfig, 0), 0u) << warning;
        for (const std::string& field : c.fields) EXPECT_NE(warning.find(field), std::string::npos) << field;
        EXPECT_EQ(broken->minResourcesAmount, c.minCount) << "the level record stays as authored";

        const NpcManagerConfig& used = *s.manager->Config();
        EXPECT_EQ(used.minResourcesAmount, c.expectedMin);
        EXPECT_EQ(used.maxResourcesAmount, c.expectedMax);
        EXPECT_EQ(used.maxNeededResourcesTypesAmount, c.expectedKinds);

        s.Produce(Potion());
        s.Produce(Book());
        s.Start();
        for (int i = 0; i < 200; ++i) {
            auto list = s.manager->Randomizer()->GetRandomResourceData();
            ASSERT_EQ(list->Count(), 1u) << "only the potion shelf is built";
            EXPECT_GE(list->Get(Potion()), 1);
        }
        // Even a record broken behind the manager's back draws (the randomizer corrects its copy).
        RandomizerNpcResourceData direct(Kinds({"A"}), broken);
        EXPECT_GE(direct.GetRandomResourceData()->Get(ResourceType("A")), 1);
    }
}
