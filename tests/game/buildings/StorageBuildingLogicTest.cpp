/*
 * Checks what a storage building does with its shelf before, during and after its initialisation.
 * Until Init the drop zone and the fill label stay switched off. Init takes an id, restores the
 * items the level record holds under it, enters the logic under the shelf's first accepted kind
 * and switches both children on. From then on each change of the shelf is written back under the
 * same id, for as long as the logic lives. Tests that call Init register a level record first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/bootstrap/LevelDB.h"
#include "game/player/StorageReceiverInteractZone.h"
#include "game/production/BuildingComponents.h"
#include "game/production/StorageBuildingLogic.h"
#include "game/ui/StorageCapacitySubscriber.h"
#include "tests/game/fixed_storages/FixedStorageFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::fixed_test;

namespace {

// A built shelf: a precalculated shelf for one kind, its drop zone and fill label as children,
// and the storage building logic added last (its creation looks at the children).
struct ShelfBuilding {
    ShelfBuilding(FixedScene& s, const std::string& kind) {
        shelf = s.Shelf(4, 0.5f);
        // Two accepted kinds, so a test can tell whether the building is entered under the first
        // one only or under both.
        shelf->SetAcceptedResourceTypes(std::make_shared<std::vector<ResourceType>>(
            std::vector<ResourceType>{ResourceType(kind), ResourceType("Other")}));
        GameObject& object = shelf->GetGameObject();
        dropZone = s.GetScene()
                       .CreateGameObject("Drop", object.transform())
                       ->AddComponent<StorageReceiverInteractZone>();
        dropZone->storageZone = shelf;
        GameObject* labelObject = s.GetScene().CreateGameObject("Label", object.transform());
        label = labelObject->AddComponent<StorageCapacitySubscriber>();
        label->resourcesZone = shelf;
        label->capcityText = labelObject->AddComponent<Text>();
        // Must stay behind the two children: the logic looks for them when it is created, so a
        // label or drop zone added later would be neither found nor switched off.
        logic = object.AddComponent<StorageBuildingLogic>();
        logic->storageZone = shelf;
    }

    PrecalculatedImmutableStorage* shelf = nullptr;
    StorageReceiverInteractZone* dropZone = nullptr;
    StorageCapacitySubscriber* label = nullptr;
    StorageBuildingLogic* logic = nullptr;
};

std::shared_ptr<LevelDB> RegisterLevel() {
    auto level = std::make_shared<LevelDB>();
    // Shared with the returned pointer, so a test can seed saved items before Init and see what
    // the logic writes afterwards.
    MC::Instance()->Add<LevelDB>(level, SetMode::Force);
    return level;
}

}  // namespace

TEST(StorageBuildingLogic, UntilBuiltItsDropZoneAndLabelAreOff) {
    FixedScene s;
    RegisterBuildingComponents();
    ShelfBuilding building(s, "Potion");
    EXPECT_FALSE(building.dropZone->GetGameObject().ActiveSelf());
    EXPECT_FALSE(building.label->GetGameObject().ActiveSelf());
    // The test never assigned the label to the logic, so the logic must have found it among the
    // children.
    EXPECT_EQ(building.logic->CapacitySubscriber(), building.label);
    EXPECT_EQ(building.logic->capacity, 10);
}

TEST(StorageBuildingLogic, InitRestoresTheSavedItemsEntersTheShelfAndSavesEveryChange) {
    FixedScene s;
    std::shared_ptr<LevelDB> level = RegisterLevel();
    ShelfBuilding building(s, "Potion");
    // Differs from the default of 10, so a shelf capacity of 6 shows that Init passed this value
    // on.
    building.logic->capacity = 6;
    // Serves both ways: Init reads the saved items under this id, and later changes are saved
    // under it.
    constexpr int kId = 4711;
    LevelDB::ResourceCounts saved;
    saved.Add(ResourceType("Potion"), 2);
    // A kind saved with a count of zero is a valid entry and must put no item on the shelf.
    saved.Add(ResourceType("Herb"), 0);
    saved.Add(ResourceType(""), 3);
    level->storageZonesData.Add(kId, saved);

    building.logic->Init(kId);

    EXPECT_EQ(building.shelf->Capacity(), 6);
    EXPECT_EQ(Kinds(*building.shelf->ContainedObjects()), (std::vector<std::string>{"Potion", "Potion"}));
    // Being in the contained list is not enough: the second item must also occupy the slot with
    // index 1.
    EXPECT_EQ(building.shelf->SlotItem(1).Get(), building.shelf->ContainedObjects()->at(1).Get())
        << "a shelf's items are put back into its slots";
    const Ref<StorageBuildingLogic>* entered = level->builtResourcesStorage.Find(ResourceType("Potion"));
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(entered->Get(), building.logic);
    EXPECT_EQ(level->builtResourcesStorage.size(), 1u) << "only under the first accepted kind";
    EXPECT_TRUE(building.dropZone->GetGameObject().ActiveSelf());
    EXPECT_TRUE(building.label->GetGameObject().ActiveSelf());
    EXPECT_EQ(building.label->capcityText->GetText(), "2/6");

    Ref<IBaseResource> item;
    // Taking an item out is a change like any other, so the record falls from 2 to 1 without a
    // separate save call.
    ASSERT_TRUE(building.shelf->TryPop(item));
    EXPECT_EQ(level->storageZonesData.Get(kId).Get(ResourceType("Potion")), 1);
    ASSERT_TRUE(building.shelf->TryReceive(Ref<IBaseResource>(s.LooseItem("Potion"))));
    // The received item has to land before the record and the label are compared; both are then
    // back at 2.
    s.Land();
    EXPECT_EQ(level->storageZonesData.Get(kId).Get(ResourceType("Potion")), 2);
    EXPECT_EQ(building.label->capcityText->GetText(), "2/6");
}

// The level record holds one building per kind. The first to initialise keeps the entry, and a
// later one is reported with the kind's name but goes on working as a shelf.
TEST(StorageBuildingLogic, ASecondShelfForAKindIsReportedAndTheFirstKeepsIt) {
    FixedScene s;
    std::shared_ptr<LevelDB> level = RegisterLevel();
    ShelfBuilding first(s, "Herb");
    ShelfBuilding second(s, "Herb");
    first.logic->Init(1);
    second.logic->Init(2);
    EXPECT_EQ(level->builtResourcesStorage.Find(ResourceType("Herb"))->Get(), first.logic);
    EXPECT_EQ(
        s.harness.GetLog().Count(LogLevel::Error, std::string(StorageBuildingLogic::SecondShelf) + "Herb"),
        1);
    EXPECT_TRUE(second.shelf->IsInitialized()) << "the second shelf still works as a shelf";
}

TEST(StorageBuildingLogic, WithoutStorageZoneInitOnlyWarns) {
    FixedScene s;
    std::shared_ptr<LevelDB> level = RegisterLevel();
    ShelfBuilding building(s, "Potion");
    // Cleared after the building was put together, so the children are found as usual and only
    // Init meets the missing storage. It must warn and leave before entering the level or
    // switching anything on.
    building.logic->storageZone.Reset();
    building.logic->Init(3);
    EXPECT_EQ(s.harness.GetLog().Count(LogLevel::Warning, StorageBuildingLogic::NoStorageZone), 1);
    EXPECT_TRUE(level->builtResourcesStorage.empty());
    EXPECT_FALSE(building.dropZone->GetGameObject().ActiveSelf());
}

TEST(StorageBuildingLogic, AStorageThatOutlivesItsLogicNoLongerCallsIt) {
    FixedScene s;
    std::shared_ptr<LevelDB> level = RegisterLevel();
    ShelfBuilding building(s, "Potion");
    building.logic->Init(8);
    // Removes only the logic component; the shelf and its object stay and go on taking items.
    s.GetScene().DestroyImmediate(building.logic);
    ASSERT_TRUE(building.shelf->TryReceive(Ref<IBaseResource>(s.LooseItem("Potion"))));
    s.Land();
    EXPECT_EQ(building.shelf->ObjectsCount(), 1);
    // The shelf was empty at Init and unchanged until the logic was destroyed. A record under 8
    // could therefore only come from a callback into the destroyed logic.
    EXPECT_FALSE(level->storageZonesData.ContainsKey(8));
}
