/*
 * Exercises a shelf whose slots come from marker transforms: how a slot number becomes a position
 * and rotation, and how slots are reserved, filled and released. An item claims its slot when it
 * is accepted, but joins the contained list only when its flight ends, so the tests check both
 * before and after landing. Popping, destruction in mid-flight and restoring saved items each take
 * their own path through the same slots. `Init` is called before the shelf is used in each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "tests/game/fixed_storages/FixedStorageFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::fixed_test;

namespace {

// Compares each axis on its own within 1e-4, so a failure names the axis as well as the place
// given in `what`.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The slot numbers holding each item of `items`, -1 for none.
std::vector<int> SlotsOf(const PrecalculatedImmutableStorage& shelf, const std::vector<Resource*>& items) {
    std::vector<int> slots;
    for (Resource* item : items) {
        int found = -1;
        // The scan runs on after a match, so an item held by two slots would be reported with the
        // higher number; the comparisons below therefore also catch a stale lower entry.
        for (int slot = 0; slot < shelf.SlotCount(); ++slot)
            if (shelf.SlotItem(slot) == static_cast<IBaseResource*>(item)) found = slot;
        slots.push_back(found);
    }
    return slots;
}

}  // namespace

// A slot number splits into marker = slot % 4 and layer = slot / 4. Slot 5 gives marker 1 on layer
// 1, so its height is 0.5 + 0.3 = 0.8; slot 11 gives marker 3 on layer 2, at 0.5 + 0.6 = 1.1.
TEST(PrecalculatedImmutableStorage, MarkersAreReusedLayerByLayerRaisedByTheLayerHeight) {
    FixedScene s;
    PrecalculatedImmutableStorage* shelf = s.Shelf(4, 0.3f);
    shelf->Init(std::make_shared<ResourceList>(), 12);
    struct Case {
        int index;
        int marker;
        float raised;
    };
    // The cases take the first and last slot of the bottom layer, then slots from both layers
    // above it, so a mistake at the wrap from marker 3 back to 0 shows up.
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {3, 3, 0}, {5, 1, 0.3f}, {8, 0, 0.6f}, {11, 3, 0.6f}}) {
        const std::string what = "slot " + std::to_string(c.index);
        ExpectNear(shelf->GetItemPosition(c.index), {static_cast<float>(c.marker), 0.5f + c.raised, 2}, what);
        // Marker m is turned by 10 × (m + 1) degrees about the vertical axis. Slot 5 uses marker 1
        // and so expects 20 degrees: the layer changes the height but not the rotation.
        EXPECT_NEAR(AngleBetween(shelf->GetItemRotation(c.index),
                                 Quaternion::Euler(0, 10.0f * static_cast<float>(c.marker + 1), 0)),
                    0, 0.01f)
            << what;
    }
    EXPECT_EQ(shelf->SlotCount(), 12) << "one free slot per unit of capacity";
    for (int slot = 0; slot < 12; ++slot) EXPECT_TRUE(shelf->SlotItem(slot).IsEmpty());
}

TEST(PrecalculatedImmutableStorage, ItemsAcceptedTogetherFlyToTheirOwnSlotsAndLandTurned) {
    FixedScene s;
    PrecalculatedImmutableStorage* shelf = s.Shelf(4, 0.3f);
    // Capacity 2 is below the four markers, so the third item is refused for lack of capacity and
    // not for lack of places.
    shelf->Init(std::make_shared<ResourceList>(), 2);
    int received = 0;
    shelf->ReceivedCallback().Subscribe([&] { ++received; });
    Resource* first = s.LooseItem("Potion");
    Resource* second = s.LooseItem("Herb");
    Resource* third = s.LooseItem("Potion");

    ASSERT_TRUE(shelf->TryReceive(first));
    // Accepted while the first item is still flying. Without a reservation made at acceptance both
    // items would aim for slot 0.
    ASSERT_TRUE(shelf->TryReceive(second));
    EXPECT_EQ(shelf->CurrentFliedInResourcesNumber(), 2);
    EXPECT_FALSE(shelf->CanReceive()) << "items in flight count against the capacity";
    EXPECT_FALSE(shelf->TryReceive(third));
    EXPECT_EQ(SlotsOf(*shelf, {first, second, third}), (std::vector<int>{0, 1, -1})) << "reserved at once";
    // Reserved slots are not contents: the count stays 0 until the items land.
    EXPECT_EQ(shelf->ObjectsCount(), 0);

    s.Land();
    EXPECT_EQ(shelf->CurrentFliedInResourcesNumber(), 0);
    EXPECT_EQ(received, 2);
    EXPECT_EQ(Kinds(*shelf->ContainedObjects()), (std::vector<std::string>{"Potion", "Herb"}));
    ExpectNear(first->CacheTransform()->Position(), {0, 0.5f, 2}, "first");
    ExpectNear(second->CacheTransform()->Position(), {1, 0.5f, 2}, "second");
    EXPECT_NEAR(AngleBetween(second->CacheTransform()->Rotation(), Quaternion::Euler(0, 20, 0)), 0, 0.01f);
    // A refusal must have no side effect, so the third item keeps the position it was created at.
    ExpectNear(third->CacheTransform()->Position(), {0, 0, -5}, "the refused item stays where it was");
}

TEST(PrecalculatedImmutableStorage, APopFreesTheLatestItemsSlotAndTheNextArrivalTakesTheLowestFreeSlot) {
    FixedScene s;
    PrecalculatedImmutableStorage* shelf = s.Shelf(4, 0.3f);
    shelf->Init(std::make_shared<ResourceList>(), 4);
    std::vector<Resource*> items;
    for (const char* kind : {"Potion", "Herb", "Potion"}) {
        items.push_back(s.LooseItem(kind));
        // A tilt about z differs from the markers' turns about y, so the check after the pop can
        // tell a restored rotation from one left over from the shelf.
        items.back()->CacheTransform()->SetRotation(Quaternion::Euler(0, 0, 45));
        ASSERT_TRUE(shelf->TryReceive(items.back()));
    }
    s.Land();
    Resource* flying = s.LooseItem("Herb");
    ASSERT_TRUE(shelf->TryReceive(flying));  // slot 3, still in the air
    int sent = 0;
    shelf->SentCallback().Subscribe([&] { ++sent; });

    Ref<IBaseResource> popped;
    // The item in flight holds slot 3 but has not landed, so the pop must pass over it and return
    // the item from slot 2.
    ASSERT_TRUE(shelf->TryPop(popped));
    EXPECT_EQ(popped.Get(), items[2]) << "the most recently landed item";
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(SlotsOf(*shelf, {items[0], items[1], items[2], flying}), (std::vector<int>{0, 1, -1, 3}));
    EXPECT_NEAR(AngleBetween(items[2]->CacheTransform()->Rotation(), Quaternion::Euler(0, 0, 45)), 0, 0.01f)
        << "a popped item gets its rotation from before it landed back";

    // Two landed and one in flight: the next free slot is 2, not 3 where the flying item goes.
    Resource* next = s.LooseItem("Potion");
    ASSERT_TRUE(shelf->TryReceive(next));
    EXPECT_EQ(SlotsOf(*shelf, {next}), std::vector<int>{2});
    s.Land();
    ExpectNear(next->CacheTransform()->Position(), {2, 0.5f, 2}, "slot 2");
    ExpectNear(flying->CacheTransform()->Position(), {3, 0.5f, 2}, "slot 3");
    // The contents follow landing order, not slot order: the Herb bound for slot 3 was sent first
    // and is listed before the Potion in slot 2.
    EXPECT_EQ(Kinds(*shelf->ContainedObjects()),
              (std::vector<std::string>{"Potion", "Herb", "Herb", "Potion"}));

    // Starts out holding an item, so finding it empty afterwards proves that a failed pop clears
    // its output.
    Ref<IBaseResource> none(items[0]);
    PrecalculatedImmutableStorage* empty = s.Shelf(2, 0);
    empty->Init(std::make_shared<ResourceList>(), 2);
    EXPECT_FALSE(empty->TryPop(none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(PrecalculatedImmutableStorage, AnItemDestroyedInFlightGivesItsSlotBack) {
    FixedScene s;
    PrecalculatedImmutableStorage* shelf = s.Shelf(2, 0);
    shelf->Init(std::make_shared<ResourceList>(), 1);
    Resource* doomed = s.LooseItem("Potion");
    ASSERT_TRUE(shelf->TryReceive(doomed));
    // One step puts the item into its flight before it is destroyed, which makes this an
    // interrupted flight and not one that never began.
    s.harness.Step();
    s.GetScene().Destroy(doomed->gameObject());
    // Runs past the time the item would have landed, so a late arrival from the dead flight would
    // show up in the checks below.
    s.Land();
    EXPECT_EQ(shelf->CurrentFliedInResourcesNumber(), 0);
    EXPECT_TRUE(shelf->SlotItem(0).IsEmpty());
    // With capacity 1, a leaked reservation or in-flight count would block the shelf for good.
    EXPECT_TRUE(shelf->CanReceive());
    EXPECT_EQ(shelf->ObjectsCount(), 0);
}

TEST(PrecalculatedImmutableStorage, ASavedItemIsPlacedInTheNextSlotWithoutFlightEventsOrCapacityCheck) {
    FixedScene s;
    PrecalculatedImmutableStorage* shelf = s.Shelf(2, 0.5f);
    // Capacity 1 with three saved items shows that this path does not look for room.
    shelf->Init(std::make_shared<ResourceList>(), 1);
    int events = 0;
    shelf->ReceivedCallback().Subscribe([&] { ++events; });
    std::vector<Resource*> items = {s.LooseItem("Potion"), s.LooseItem("Potion"), s.LooseItem("Herb")};
    for (Resource* item : items) shelf->AddSavedResource(item);

    EXPECT_EQ(shelf->ObjectsCount(), 3);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(SlotsOf(*shelf, items), (std::vector<int>{0, 1, 2}));
    // Two markers and a layer height of 0.5: slot 2 wraps to marker 0 on layer 1, so the height is
    // 0.5 + 0.5 = 1.0.
    ExpectNear(items[2]->CacheTransform()->Position(), {0, 1.0f, 2}, "slot 2: marker 0, one layer up");
    EXPECT_NEAR(AngleBetween(items[1]->CacheTransform()->Rotation(), Quaternion::Euler(0, 20, 0)), 0, 0.01f);

    Ref<IBaseResource> popped;
    // Saved items pop like landed ones: the last one added leaves first and its slot is emptied.
    ASSERT_TRUE(shelf->TryPop(popped));
    EXPECT_EQ(popped.Get(), items[2]);
    EXPECT_TRUE(shelf->SlotItem(2).IsEmpty());
}

TEST(PrecalculatedImmutableStorage, AShelfWithoutMarkersPlacesItemsAtItselfAndSaysSo) {
    FixedScene s;
    PrecalculatedImmutableStorage* shelf = s.Shelf(0, 0);
    // Moved off the origin so that falling back to the shelf's own position cannot be mistaken for
    // a zero vector.
    shelf->GetTransform().SetPosition({4, 0, 4});
    shelf->Init(std::make_shared<ResourceList>(), 1);
    // Capturing starts after `Init`, so the single warning counted below comes from asking for a
    // position.
    LogCapture log;
    ExpectNear(shelf->GetItemPosition(0), {4, 0, 4}, "the shelf's own place");
    EXPECT_EQ(log.Count(LogLevel::Warning, PrecalculatedImmutableStorage::NoMarkers), 1);
}
