/*
 * Exercises the contents of a storage zone without the zone: a capacity-limited list filled and
 * emptied at its end, and a cache of slot positions worked out from a grid pattern. The list is
 * shared with its owner, so changes made on either side are seen by both. Positions, by contrast,
 * are remembered and follow the grid only after a refresh. The last test covers a logic that was
 * never given a list or a pattern.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "kit/zones/CommonStorageZoneLogic.h"
#include "tests/kit/zones/ZoneFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::zones_test;

namespace {

using Logic = CommonStorageZoneLogic<IBaseResource>;

// A logic on a list its owner keeps, with the grid of the zone fixtures.
struct Shelf {
    // The members build on each other in this order: the center is created in the scene, and the
    // logic takes the list and a grid around that center.
    ZoneScene s;
    Transform* center = s.GetScene().CreateGameObject("Center")->transform();
    std::shared_ptr<ResourceList> list = std::make_shared<ResourceList>();
    Logic logic{list, 3, GridZonePattern(UnitGrid(center))};
    int replenished = 0;
    int sent = 0;

    Shelf() {
        // The handlers capture `this`, so a Shelf has to stay where it was built; a copy's logic
        // would not count into the copy.
        logic.ReplenishedCallback.Subscribe([this] { ++replenished; });
        logic.SentCallback.Subscribe([this] { ++sent; });
    }
};

// A logic whose subclass never finished setting it up.
class Unfinished : public Logic {
public:
    // Uses the base's default constructor, which passes in neither list, capacity nor pattern.
    Unfinished() = default;
};

}  // namespace

// The refused fourth item raises no event, so the count stays at 3. Pops then run from the end of
// the list, and a failed pop raises nothing and clears the item left over from the pop before it.
TEST(CommonStorageZoneLogic, FillsTheOwnersListUpToCapacityAndEmptiesItFromTheEnd) {
    Shelf shelf;
    Resource* a = shelf.s.Item("A");
    Resource* b = shelf.s.Item("B");
    Resource* c = shelf.s.Item("C");
    EXPECT_TRUE(shelf.logic.IsInitialized());
    EXPECT_TRUE(shelf.logic.CanReplenish());
    EXPECT_FALSE(shelf.logic.HasObject());
    for (Resource* item : {a, b, c}) EXPECT_TRUE(shelf.logic.TryReplenish(item));
    EXPECT_FALSE(shelf.logic.TryReplenish(shelf.s.Item("D"))) << "at capacity";
    EXPECT_EQ(shelf.replenished, 3);
    EXPECT_FALSE(shelf.logic.CanReplenish());

    // The owner's list is the logic's list.
    ASSERT_EQ(shelf.list->size(), 3u);
    EXPECT_EQ(shelf.logic.ContainedObjects(), shelf.list);
    EXPECT_EQ((*shelf.list)[0], Ref<IBaseResource>(a));
    // The owner takes C out behind the logic's back. The logic's count follows at once, but no
    // event is raised, so `sent` counts only the two later pops, which give B and then A.
    shelf.list->pop_back();
    EXPECT_EQ(shelf.logic.ObjectsCount(), 2);

    Ref<IBaseResource> popped;
    ASSERT_TRUE(shelf.logic.TryPopObject(popped));
    EXPECT_EQ(popped.Get(), b);
    ASSERT_TRUE(shelf.logic.TryPopObject(popped));
    EXPECT_EQ(popped.Get(), a);
    EXPECT_EQ(shelf.sent, 2);
    EXPECT_FALSE(shelf.logic.TryPopObject(popped));
    EXPECT_TRUE(popped.IsEmpty());
    EXPECT_EQ(shelf.sent, 2);
}

// Lowering the capacity to 2 removes none of the three items. One pop leaves two, which is still
// full; only the second makes room.
TEST(CommonStorageZoneLogic, ALoweredCapacityRefusesItemsUntilThereIsRoomAgain) {
    Shelf shelf;
    for (int i = 0; i < 3; ++i) shelf.logic.TryReplenish(shelf.s.Item());
    shelf.logic.RefreshCapacity(2);
    EXPECT_EQ(shelf.logic.Capacity(), 2);
    EXPECT_FALSE(shelf.logic.CanReplenish());
    EXPECT_FALSE(shelf.logic.TryReplenish(shelf.s.Item()));
    Ref<IBaseResource> popped;
    shelf.logic.TryPopObject(popped);
    shelf.logic.TryPopObject(popped);
    EXPECT_TRUE(shelf.logic.TryReplenish(shelf.s.Item()));
}

TEST(CommonStorageZoneLogic, SlotPositionsAreComputedOnceUntilThePatternIsRefreshed) {
    Shelf shelf;
    shelf.logic.TryReplenish(shelf.s.Item());
    shelf.logic.TryReplenish(shelf.s.Item());
    // Two items occupy slots 0 and 1, so -1 means slot 2 here.
    EXPECT_EQ(shelf.logic.GetItemPosition(-1), shelf.logic.GetItemPosition(2)) << "-1 is the next free slot";
    EXPECT_EQ(shelf.logic.GetItemPosition(2), (Vector3{-0.5f, 0, 0}));
    // Asking for slot 2 also worked out slots 0 and 1. That is why slot 0 still has its old
    // position after the center moves below.
    EXPECT_EQ(shelf.logic.CachedPositionsCount(), 3u);

    // Moving the grid's center later does not move slots already computed; new ones follow it.
    shelf.center->SetPosition({10, 0, 0});
    EXPECT_EQ(shelf.logic.GetItemPosition(0), (Vector3{-0.5f, 0, -1}));
    EXPECT_EQ(shelf.logic.GetItemPosition(3), (Vector3{10.5f, 0, 0}));

    // A refresh keeps the slots of the items in place only: up to the last occupied one.
    shelf.logic.RefreshPattern(GridZonePattern(UnitGrid(shelf.center)));
    // Two items are in place, so slots 0 and 1 are worked out again around the moved center: -0.5
    // becomes 9.5. Slots 2 and 3 are dropped until they are asked for.
    EXPECT_EQ(shelf.logic.CachedPositionsCount(), 2u);
    EXPECT_EQ(shelf.logic.GetItemPosition(0), (Vector3{9.5f, 0, -1}));
    EXPECT_EQ(shelf.logic.CachedPositionsCount(), 2u);
}

TEST(CommonStorageZoneLogic, ALogicThatWasNeverSetUpRefusesEveryOperation) {
    ZoneScene s;
    Unfinished logic;
    const std::string warning = "Zone not isInitialized!";
    // Starts with an item in it, so the check in the pop case shows that a refused pop also clears
    // its output.
    Ref<IBaseResource> popped(s.Item());
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"TryReplenish", [&] { EXPECT_FALSE(logic.TryReplenish(s.Item())); }},
        {"TryPopObject",
         [&] {
             EXPECT_FALSE(logic.TryPopObject(popped));
             EXPECT_TRUE(popped.IsEmpty());
         }},
        {"GetItemPosition", [&] { EXPECT_EQ(logic.GetItemPosition(2), Vector3::Zero()); }},
        {"RefreshPattern", [&] { logic.RefreshPattern(GridZonePattern()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One capture for each call, compared with the full list of warnings: every operation has
        // to warn exactly once.
        LogCapture log;
        c.call();
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{warning});
    }
    // These queries still answer after the refused calls, and they read as empty.
    EXPECT_FALSE(logic.IsInitialized());
    EXPECT_EQ(logic.ObjectsCount(), 0);
    EXPECT_FALSE(logic.HasObject());
}
