/*
 * Tests the helpers that rebuild a storage from saved kinds and counts, and the one that produces
 * such a summary. Restoring creates items of a kind and puts them straight into their slots,
 * without flights or received events. Room is judged once per call, so a call that starts with
 * space may overfill the storage, while the next one is refused. Both a grid storage and a marker
 * shelf are restored, because only the shelf also sets rotations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "game/player/StorageZoneExtensions.h"
#include "kit/zones/BaseStorageZone.h"
#include "tests/game/fixed_storages/FixedStorageFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::fixed_test;

namespace {

// A storage on a 2 × 1 grid of unit cells at (10, 0, 0).
BaseStorageZone* GridStorage(FixedScene& s, int capacity) {
    GameObject* object = s.GetScene().CreateGameObject("Storage");
    object->GetTransform().SetPosition({10, 0, 0});
    auto* zone = object->AddComponent<BaseStorageZone>();
    zone->defaultPatternPreferences.center.Reset(object->transform());
    zone->defaultPatternPreferences.cellSize = {1, 1, 1};
    // Two cells along x and one along z make two items per layer. Centred on x = 10 with unit
    // cells, they sit at 9.5 and 10.5, and the third item starts the layer at y = 1.
    zone->defaultPatternPreferences.xRowSize = 2;
    zone->defaultPatternPreferences.zRowSize = 1;
    zone->Init(std::make_shared<ResourceList>(), capacity);
    return zone;
}

// Flattens the dictionary into a list so that a comparison covers the order of the kinds as well
// as their counts.
std::vector<std::pair<std::string, int>> Entries(const SerializedDictionary<ResourceType, int>& data) {
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& [type, count] : data) entries.emplace_back(type.Value(), count);
    return entries;
}

}  // namespace

TEST(StorageZoneExtensions, RestoringLooksAtRoomOnceAndPlacesEveryItemInItsSlotSilently) {
    FixedScene s;
    BaseStorageZone* zone = GridStorage(s, 1);
    int events = 0;
    zone->ReceivedCallback().Subscribe([&] { ++events; });

    EXPECT_TRUE(StorageZoneExtensions::TryForceAddByType(*zone, ResourceType("Potion"), 3));
    EXPECT_EQ(zone->ObjectsCount(), 3) << "room for 1, all 3 placed";
    EXPECT_EQ(events, 0);
    // Fetched after the restore and in creation order, so indices 0 to 2 match grid cells 0 to 2.
    std::shared_ptr<ResourceList> items = zone->ContainedObjects();
    EXPECT_EQ(Kinds(*items), (std::vector<std::string>{"Potion", "Potion", "Potion"}));
    EXPECT_NEAR((*items)[0]->CacheTransform()->Position().x, 9.5f, 1e-4f);
    EXPECT_NEAR((*items)[1]->CacheTransform()->Position().x, 10.5f, 1e-4f);
    EXPECT_NEAR((*items)[2]->CacheTransform()->Position().y, 1.0f, 1e-4f) << "the next layer";
    for (const Ref<IBaseResource>& item : *items) EXPECT_TRUE(item->CacheSceneObject()->ActiveSelf());

    // Three items against a capacity of 1 leave no room at the start of this call, so not even one
    // Herb is added.
    EXPECT_FALSE(StorageZoneExtensions::TryForceAddByType(*zone, ResourceType("Herb"), 2));
    EXPECT_EQ(zone->ObjectsCount(), 3) << "a full zone gets nothing";
}

TEST(StorageZoneExtensions, AKindTheCreatorCannotMakeIsLoggedAndStopsThatKindOnly) {
    FixedScene s;
    BaseStorageZone* zone = GridStorage(s, 5);
    LogCapture log;
    // Three are requested but only one error is logged: the first failure ends the call, and
    // nothing is added.
    EXPECT_FALSE(StorageZoneExtensions::TryForceAddByType(*zone, ResourceType("Crystal"), 3));
    EXPECT_EQ(log.Count(LogLevel::Error, "Can't create resource Crystal"), 1) << "once, then it stops";
    EXPECT_EQ(zone->ObjectsCount(), 0);
    // The earlier failure leaves nothing behind that would hinder a kind the creator can make.
    EXPECT_TRUE(StorageZoneExtensions::TryForceAddByType(*zone, ResourceType("Herb"), 2));
    EXPECT_EQ(zone->ObjectsCount(), 2);
}

TEST(StorageZoneExtensions, AShelfIsRestoredIntoItsSlotsWithTheirRotations) {
    FixedScene s;
    PrecalculatedImmutableStorage* shelf = s.Shelf(2, 0.4f);
    shelf->Init(std::make_shared<ResourceList>(), 2);
    // Three items for two places succeed for the same reason as on the grid: there is room when
    // the call begins.
    EXPECT_TRUE(StorageZoneExtensions::TryForceAddRotateByType(*shelf, ResourceType("Herb"), 3));
    std::shared_ptr<ResourceList> items = shelf->ContainedObjects();
    ASSERT_EQ(items->size(), 3u);
    // The slot table has to agree with the contained list, or later pops and arrivals would work
    // with the wrong slots.
    EXPECT_EQ(shelf->SlotItem(2), (*items)[2]);
    Vector3 third = (*items)[2]->CacheTransform()->Position();
    EXPECT_NEAR(third.x, 0, 1e-4f);
    // Slot 2 wraps to marker 0 one layer up: 0.5 + 0.4 = 0.9.
    EXPECT_NEAR(third.y, 0.9f, 1e-4f);
    EXPECT_NEAR(AngleBetween((*items)[1]->CacheTransform()->Rotation(), Quaternion::Euler(0, 20, 0)), 0,
                0.01f);
    EXPECT_FALSE(StorageZoneExtensions::TryForceAddRotateByType(*shelf, ResourceType("Herb"), 1))
        << "now full";
}

TEST(StorageZoneExtensions, TheSummaryCountsEachKindInTheOrderKindsFirstOccur) {
    FixedScene s;
    BaseStorageZone* zone = GridStorage(s, 6);
    // Items go directly into the contained list, since the summary reads only that list and needs
    // no flights or placement. Potion, Herb, Potion has to give Potion 2 before Herb 1.
    for (const char* kind : {"Potion", "Herb", "Potion"})
        zone->ContainedObjects()->emplace_back(s.LooseItem(kind));
    EXPECT_EQ(Entries(StorageZoneExtensions::GetSerializableStorageData(*zone)),
              (std::vector<std::pair<std::string, int>>{{"Potion", 2}, {"Herb", 1}}));
    // A storage holding nothing gives an empty summary, not entries with a count of zero.
    EXPECT_TRUE(Entries(StorageZoneExtensions::GetSerializableStorageData(*GridStorage(s, 1))).empty());
}
