/*
 * Drives the carried stack through its whole life: receiving an item, its flight to a slot,
 * landing, being popped and the reset. An accepted item first flies for 0.2 s and counts against
 * the capacity, and only on landing does it enter the resource list. Tests therefore call Land
 * between receiving an item and looking at the list, or leave the call out to look at an item in
 * the air. The same scene also serves for the slot pool, the spinning slots, the counts saved in
 * the player record and the particles on the carrier's hands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pool/IPooledObject.h"
#include "core/pool/ObjectPooler.h"
#include "core/pool/PooledObjectsInfo.h"
#include "engine/base/LogCapture.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleEffect.h"
#include "game/player/BackpackHandsEffect.h"
#include "game/player/PlayerBackpackLogic.h"
#include "tests/game/player_backpack/BackpackFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::backpack_test;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Uses at, so an index beyond the pool throws instead of reading past the end.
Transform* SlotOf(const BackpackStorageZone& backpack, int index) {
    return backpack.BackpackSlots().at(static_cast<size_t>(index))->transform();
}

}  // namespace

TEST(BackpackStorageZone, ItemsInTheAirHoldTheirOwnSlotsAndCountAgainstTheCapacity) {
    BackpackScene s;
    auto list = std::make_shared<ResourceList>();
    // The test keeps the list it passes in; the backpack works on that same list, so its contents
    // can be read from here.
    BackpackStorageZone* backpack = s.ReadyBackpack(3, list);
    ASSERT_TRUE(backpack->TryReceive(s.Item("A")));
    ASSERT_TRUE(backpack->TryReceive(s.Item("B")));
    s.Land();
    Resource* flying = s.Item("A");
    ASSERT_TRUE(backpack->TryReceive(flying));
    // Two items have landed and one is in the air: 2 + 1 reaches the capacity of 3, so the next
    // item is refused although the list holds only two.
    EXPECT_EQ(backpack->ObjectsCount(), 2);
    EXPECT_EQ(backpack->FliedResourceNumber(), 1);
    EXPECT_FALSE(backpack->CanReceive());
    Resource* refused = s.Item("C");
    EXPECT_FALSE(backpack->TryReceive(refused));
    EXPECT_EQ(backpack->FliedResourceNumber(), 1) << "a refused item does not fly";

    s.Land();
    EXPECT_EQ(backpack->FliedResourceNumber(), 0);
    EXPECT_EQ(Kinds(*list), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(flying->GetTransform().Parent(), SlotOf(*backpack, 2)) << "bound to the slot it flew to";
    // A refused item is left alone and is never bound to a slot.
    EXPECT_EQ(refused->GetTransform().Parent(), nullptr);
}

TEST(BackpackStorageZone, TheJumpFollowsTheWalkingCarrierAndTheItemLandsOnItsKindsOffset) {
    BackpackScene s;
    BackpackStorageZone* backpack = s.Backpack();
    backpack->resourcesOffsetPreferences.Set(ResourceType("Potion"), {0, 0.5f, 0});
    backpack->Init(std::make_shared<ResourceList>(), 4);
    int received = 0;
    backpack->ReceivedCallback().Subscribe([&] { ++received; });
    Resource* potion = s.Item("Potion");
    Resource* herb = s.Item("Herb");
    ASSERT_TRUE(backpack->TryReceive(potion));
    ASSERT_TRUE(backpack->TryReceive(herb));
    Transform& carrier = backpack->GetTransform();
    // 25 steps of 0.01 s make 0.25 s, longer than the jump of 0.2 s, so both items land while the
    // carrier is still walking.
    for (int i = 0; i < 25; ++i) {
        carrier.Translate({0.1f, 0, 0});
        s.harness.Step();
    }
    EXPECT_EQ(received, 2);
    EXPECT_EQ(potion->GetTransform().Parent(), SlotOf(*backpack, 0));
    // The potion keeps its kind's offset as its local position, half a unit above the origin of
    // slot 0.
    ExpectNear(potion->GetTransform().LocalPosition(), {0, 0.5f, 0});
    EXPECT_EQ(herb->GetTransform().Parent(), SlotOf(*backpack, 1));
    // A kind without an offset sits at the slot's origin.
    ExpectNear(herb->GetTransform().LocalPosition(), {0, 0, 0});
    // The carrier has walked 2.5 units; the slots walked with it.
    ExpectNear(SlotOf(*backpack, 1)->Position(), carrier.TransformPoint({0.5f, 1, -0.5f}));
}

TEST(BackpackStorageZone, PoppingAKindTakesItsMostRecentItemAndPacksTheRestDown) {
    BackpackScene s;
    auto list = std::make_shared<ResourceList>();
    BackpackStorageZone* backpack = s.ReadyBackpack(4, list);
    engine::GameObject* shelf = s.GetScene().CreateGameObject("Shelf");
    Resource* firstA = s.Item("A");
    // Only this A gets a parent, so the test can tell an item put back under its former parent
    // from one that is simply detached.
    firstA->GetTransform().SetParent(shelf->transform());
    Resource* b = s.Item("B");
    Resource* secondA = s.Item("A");
    for (Resource* item : {firstA, b, secondA}) ASSERT_TRUE(backpack->TryReceive(item));
    s.Land();
    int sent = 0;
    backpack->SentCallback().Subscribe([&] { ++sent; });

    Ref<IBaseResource> popped;
    ASSERT_TRUE(backpack->TryPop(ResourceType("A"), popped));
    // The list is A, B, A, and the search runs from the end, so the A at index 2 goes first and
    // nothing has to move down.
    EXPECT_EQ(popped.Get(), secondA);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(Kinds(*list), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(secondA->GetTransform().Parent(), nullptr) << "back under the parent it had before";
    // The item must not take any turn of its slot along when it leaves.
    EXPECT_TRUE(Quaternion::Angle(secondA->GetTransform().LocalRotation(), Quaternion::Identity()) < 1e-3f);
    EXPECT_EQ(backpack->GetResourceCount(ResourceType("A")), 1);
    EXPECT_EQ(backpack->GetResourceCount(ResourceType("B")), 1);

    // Popping the older A re-seats B from slot 1 into slot 0.
    ASSERT_TRUE(backpack->TryPop(ResourceType("A"), popped));
    EXPECT_EQ(popped.Get(), firstA);
    EXPECT_EQ(firstA->GetTransform().Parent(), shelf->transform());
    EXPECT_EQ(b->GetTransform().Parent(), SlotOf(*backpack, 0));
    ExpectNear(b->GetTransform().LocalPosition(), {0, 0, 0});
    EXPECT_EQ(backpack->GetResourceCount(ResourceType("A")), 0) << "a kind given away reads 0";
}

// Slots are first given out in the order of departure, but a pop during the flight shifts every
// later place by one. An item that kept its first slot would land one place too high and leave a
// gap below it.
TEST(BackpackStorageZone, ItemsReceivedWhileAKindIsPoppedLandInTheSlotOfTheirPlaceInTheList) {
    BackpackScene s;
    auto list = std::make_shared<ResourceList>();
    BackpackStorageZone* backpack = s.ReadyBackpack(4, list);
    ASSERT_TRUE(backpack->TryReceive(s.Item("A")));
    ASSERT_TRUE(backpack->TryReceive(s.Item("B")));
    s.Land();
    // Sending and receiving at once: two items leave for slots 2 and 3, then an A is given away
    // and the stack packs down under them.
    ASSERT_TRUE(backpack->TryReceive(s.Item("C")));
    ASSERT_TRUE(backpack->TryReceive(s.Item("D")));
    Ref<IBaseResource> popped;
    // B moves from slot 1 to 0 while C and D are in the air, so C now belongs in slot 1 and D in
    // slot 2, not in 2 and 3.
    ASSERT_TRUE(backpack->TryPop(ResourceType("A"), popped));
    s.Land();
    // With three items landed, E belongs in slot 3, the slot D was first heading for; it would
    // clash with D if D had not been moved down.
    ASSERT_TRUE(backpack->TryReceive(s.Item("E")));
    s.Land();

    ASSERT_EQ(Kinds(*list), (std::vector<std::string>{"B", "C", "D", "E"}));
    // Compares each item's parent with the slot of the same index, which is the rule the backpack
    // keeps: place in the list equals slot number.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ((*list)[static_cast<size_t>(k)]->CacheTransform()->Parent(), SlotOf(*backpack, k))
            << "item " << k << " (" << Kinds(*list)[static_cast<size_t>(k)] << ")";
}

TEST(BackpackStorageZone, PoppingAKindThatIsNotCarriedChangesNothing) {
    BackpackScene s;
    auto list = std::make_shared<ResourceList>();
    BackpackStorageZone* backpack = s.ReadyBackpack(4, list);
    ASSERT_TRUE(backpack->TryReceive(s.Item("A")));
    s.Land();
    int sent = 0;
    backpack->SentCallback().Subscribe([&] { ++sent; });
    for (const char* kind : {"B", ""}) {
        // A new, empty reference for each kind, so the check below shows that a failed pop leaves
        // it empty.
        Ref<IBaseResource> popped;
        EXPECT_FALSE(backpack->TryPop(ResourceType(kind), popped)) << kind;
        EXPECT_TRUE(popped.IsEmpty());
    }
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(Kinds(*list), std::vector<std::string>{"A"});
    // Asking for a kind the backpack has never held gives 0.
    EXPECT_EQ(backpack->GetResourceCount(ResourceType("Never")), 0);
}

TEST(BackpackStorageZone, TheAnyKindPopTakesTheLastItemAndLeavesThePerKindListsAlone) {
    BackpackScene s;
    auto list = std::make_shared<ResourceList>();
    BackpackStorageZone* backpack = s.ReadyBackpack(4, list);
    Resource* a = s.Item("A");
    Resource* b = s.Item("B");
    ASSERT_TRUE(backpack->TryReceive(a));
    ASSERT_TRUE(backpack->TryReceive(b));
    s.Land();
    Ref<IBaseResource> popped;
    // This form takes no kind and removes the end of the list, here B. GetResourceCount reads the
    // separate lists per kind, so it still gives 1 for B and is no measure of what the list holds.
    ASSERT_TRUE(backpack->TryPop(popped));
    EXPECT_EQ(popped.Get(), b);
    EXPECT_EQ(b->GetTransform().Parent(), nullptr);
    EXPECT_EQ(Kinds(*list), std::vector<std::string>{"A"});
    EXPECT_EQ(backpack->GetResourceCount(ResourceType("B")), 1)
        << "the kind lists follow kind-based pops only";
}

TEST(BackpackStorageZone, RaisingTheCapacityGrowsTheSlotPoolAndLoweringItRemovesNone) {
    BackpackScene s;
    BackpackStorageZone* backpack = s.ReadyBackpack(5);
    ASSERT_EQ(backpack->BackpackSlots().size(), 5u);
    // Growing from 5 to 8 adds three slots to the pool.
    backpack->SetCapacity(8);
    EXPECT_EQ(backpack->Capacity(), 8);
    ASSERT_EQ(backpack->BackpackSlots().size(), 8u);
    // The capacity and the size of the pool part here: the limit falls to 4 while all 8 slots
    // stay, so code must not take the number of slots for the capacity.
    backpack->SetCapacity(4);
    EXPECT_EQ(backpack->Capacity(), 4);
    EXPECT_EQ(backpack->BackpackSlots().size(), 8u);
    // Slots hang from the anchor on the grid: slot 5 is the second cell of the second layer.
    Transform* anchor = backpack->Anchor();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(SlotOf(*backpack, i)->Parent(), anchor) << i;
    // A layer has 2 x 2 = 4 cells, so index 5 is layer 5 / 4 = 1 and cell 5 % 4 = 1, which gives a
    // height of 1 and the position (0.5, -0.5) in x and z.
    ExpectNear(SlotOf(*backpack, 5)->LocalPosition(), {0.5f, 1, -0.5f});
    EXPECT_EQ(SlotOf(*backpack, 7)->GetGameObject().Name(), "Slot") << "copies of the slot template";
}

TEST(BackpackStorageZone, SlotsSpinAboutTheirOwnAxesOnlyWhileSomethingIsCarried) {
    BackpackScene s;
    BackpackStorageZone* backpack = s.ReadyBackpack(3);
    backpack->rotateSpeed = 90;
    // The speed is already set and time passes, but the empty backpack must leave its slots
    // unturned.
    s.harness.StepFrames(10);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Quaternion::Angle(SlotOf(*backpack, i)->LocalRotation(), Quaternion::Identity()), 1e-3f);

    ASSERT_TRUE(backpack->TryReceive(s.Item("A")));
    s.Land();
    std::vector<Quaternion> before;
    // Taken after the landing, so any turn made before this point does not enter the measured
    // angle.
    for (int i = 0; i < 3; ++i) before.push_back(SlotOf(*backpack, i)->LocalRotation());
    s.harness.StepFrames(10);  // 0.1 s at 90 degrees per second
    // One item is enough to turn every slot, including the two empty ones: 90 x 0.1 = 9 degrees
    // each.
    for (int i = 0; i < 3; ++i) {
        float turned =
            Quaternion::Angle(before[static_cast<size_t>(i)], SlotOf(*backpack, i)->LocalRotation());
        EXPECT_NEAR(turned, 9.0f, 0.05f) << i;
    }
}

TEST(BackpackStorageZone, AFlightThatNeverLandsGivesItsSlotBack) {
    BackpackScene s;
    // With a capacity of 1, the single item in the air fills the backpack, so CanReceive shows
    // directly whether its place is held or free.
    BackpackStorageZone* backpack = s.ReadyBackpack(1);
    Resource* item = s.Item("A");
    ASSERT_TRUE(backpack->TryReceive(item));
    EXPECT_FALSE(backpack->CanReceive());
    // The item disappears in mid-flight. Stepping past its landing time must release the place it
    // held without adding anything to the list.
    s.GetScene().Destroy(item->gameObject());
    s.Land();
    EXPECT_EQ(backpack->FliedResourceNumber(), 0);
    EXPECT_TRUE(backpack->CanReceive());
    EXPECT_EQ(backpack->ObjectsCount(), 0);
}

TEST(BackpackStorageZone, ABackpackNeverSetUpRefusesItemsWithTheZoneWarning) {
    BackpackScene s;
    BackpackStorageZone* backpack = s.Backpack();
    LogCapture log;
    EXPECT_FALSE(backpack->TryReceive(s.Item("A")));
    Ref<IBaseResource> popped;
    EXPECT_FALSE(backpack->TryPop(ResourceType("A"), popped));
    // Without Init, the new capacity is not taken over and reads 0 afterwards.
    backpack->SetCapacity(3);
    EXPECT_EQ(backpack->Capacity(), 0);
    // At least one warning is asked for, not an exact number, because several refused calls come
    // before this.
    EXPECT_GE(log.Count(LogLevel::Warning, "Zone not isInitialized!"), 1);
}

TEST(BackpackStorageZone, ResetGivesEveryCarriedItemBackToThePool) {
    BackpackScene s;
    engine::GameObject* prototype = s.GetScene().CreateGameObject("Book");
    prototype->AddComponent<Resource>()->type = ResourceType("Book");
    // The template is taken from the prototype first and the prototype is then destroyed, so the
    // only books in the scene are those of the pool.
    auto bookTemplate = ObjectTemplate::FromPrototype(*prototype);
    s.GetScene().DestroyImmediate(prototype);
    auto info = std::make_shared<PooledObjectsInfo>();
    ObjectInfo books;
    books.type = PooledObjectType::MagicBook;
    books.objectTemplate.Reset(bookTemplate);
    info->list.push_back(books);
    ObjectPooler* pooler = s.GetScene().CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
    pooler->pooledObjectsInfo.Reset(info);
    // The pooler has its info by now; the step lets it start up, and objects can be taken only
    // after that.
    s.harness.Step();
    ASSERT_TRUE(pooler->IsInitialized());

    auto list = std::make_shared<ResourceList>();
    BackpackStorageZone* backpack = s.ReadyBackpack(4, list);
    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(pooler->GetObject(PooledObjectType::MagicBook));
        // These items come from the pool and not from Item, which gives Reset a pool to hand them
        // back to.
        ASSERT_TRUE(backpack->TryReceive(taken.back()->GetComponent<Resource>()));
    }
    s.Land();
    backpack->Reset();
    // Reset empties the list the test passed in, and the counts per kind go back to 0 as well.
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(backpack->GetResourceCount(ResourceType("Book")), 0);
    for (engine::GameObject* object : taken) {
        EXPECT_FALSE(object->ActiveSelf()) << "idle in the pool";
        EXPECT_NE(object->GetTransform().Parent(), SlotOf(*backpack, 0));
    }
    // Given back most recent first, so the pool hands that one out first again.
    EXPECT_EQ(pooler->GetObject(PooledObjectType::MagicBook), taken[2]);
}

TEST(PlayerBackpack, TheSavedCountsFollowLandingsAndKindPops) {
    BackpackScene s;
    // A count left in the record before the backpack exists. The test shows that it stays until
    // the first A lands and is then replaced by 1, not raised to 8.
    s.playerDB->storedResourceAmounts.Set(ResourceType("A"), 7);
    PlayerBackpack* backpack = s.ReadyBackpack<PlayerBackpack>(5);
    auto& counts = s.playerDB->storedResourceAmounts;
    auto countOf = [&](const char* kind) {
        // A missing entry reads -1, which keeps it apart from a kind whose count has gone down to
        // 0.
        const int* found = counts.Find(ResourceType(kind));
        return found ? *found : -1;
    };

    ASSERT_TRUE(backpack->TryReceive(s.Item("A")));
    EXPECT_EQ(countOf("A"), 7) << "counts change when the item lands, not when it flies";
    s.Land();
    EXPECT_EQ(countOf("A"), 1) << "the first item of a kind sets the count, whatever the record held";
    ASSERT_TRUE(backpack->TryReceive(s.Item("A")));
    ASSERT_TRUE(backpack->TryReceive(s.Item("B")));
    s.Land();
    // The second A adds to the count of 1, while B, the first of its kind, starts its own count at
    // 1.
    EXPECT_EQ(countOf("A"), 2);
    EXPECT_EQ(countOf("B"), 1);
    EXPECT_EQ(backpack->GetResourceCount(ResourceType("A")), 2);

    Ref<IBaseResource> popped;
    ASSERT_TRUE(backpack->TryPop(ResourceType("A"), popped));
    ASSERT_TRUE(backpack->TryPop(ResourceType("A"), popped));
    // The entry stays in the record at 0 after the last A has gone; a removed entry would read -1
    // here.
    EXPECT_EQ(countOf("A"), 0);
    EXPECT_FALSE(backpack->TryPop(ResourceType("A"), popped));
    EXPECT_EQ(countOf("A"), 0) << "a failed pop changes nothing";
    ASSERT_TRUE(backpack->TryReceive(s.Item("A")));
    s.Land();
    EXPECT_EQ(countOf("A"), 1) << "the kind's list was kept, so the count goes on from 0";
}

TEST(PlayerBackpack, InitStartsTheSlotPoolAgain) {
    BackpackScene s;
    PlayerBackpack* backpack = s.ReadyBackpack<PlayerBackpack>(3);
    // A copy of the references, kept to compare the old slots with those made by the second Init.
    std::vector<Ref<engine::GameObject>> first = backpack->BackpackSlots();
    backpack->Init(std::make_shared<ResourceList>(), 2);
    // Two slots and not three: Init builds the pool anew, unlike SetCapacity, which keeps surplus
    // slots.
    ASSERT_EQ(backpack->BackpackSlots().size(), 2u);
    EXPECT_FALSE(backpack->BackpackSlots()[0] == first[0]);
    // The cast succeeds only if the player's backpack runs on its own kind of logic, also after a
    // second Init.
    ASSERT_NE(dynamic_cast<PlayerBackpackLogic*>(backpack->Logic()), nullptr);
}

TEST(BackpackHandsEffect, PlaysAfterTheFirstItemLandsAndStopsWhenTheLastLeaves) {
    BackpackScene s;
    BackpackStorageZone* backpack = s.ReadyBackpack(3);
    engine::GameObject* hands = s.GetScene().CreateGameObject("Hands");
    // The object is inactive while it is put together, so playOnAwake is already off when it wakes
    // and nothing starts to emit by itself.
    hands->SetActive(false);
    auto* particles = hands->AddComponent<ParticleEffect>();
    particles->Settings().playOnAwake = false;
    // A child of the hands' effect, never handed to the component under test; it can play only if
    // the parent's play and stop reach the children.
    auto* sparks =
        s.GetScene().CreateGameObject("Sparks", hands->transform())->AddComponent<ParticleEffect>();
    sparks->Settings().playOnAwake = false;
    hands->SetActive(true);
    engine::GameObject* effectObject = s.GetScene().CreateGameObject("Effect");
    // Kept inactive until both references are set, because the component needs them when it
    // subscribes on waking.
    effectObject->SetActive(false);
    auto* effect = effectObject->AddComponent<BackpackHandsEffect>();
    effect->backpack.Reset(backpack);
    effect->particles.Reset(particles);
    effectObject->SetActive(true);  // created now: it subscribes

    ASSERT_TRUE(backpack->TryReceive(s.Item("A")));
    ASSERT_TRUE(backpack->TryReceive(s.Item("B")));
    // 0.1 s is half of the flight of 0.2 s, so both items are still in the air.
    s.harness.StepSeconds(0.1);
    EXPECT_FALSE(particles->IsEmitting()) << "nothing has landed yet";
    s.Land();
    EXPECT_TRUE(particles->IsEmitting());
    EXPECT_TRUE(sparks->IsEmitting()) << "with its children";
    Ref<IBaseResource> popped;
    // B is still carried after this pop, so the effect has to depend on the number of items and
    // not on the fact that something was sent.
    ASSERT_TRUE(backpack->TryPop(ResourceType("A"), popped));
    EXPECT_TRUE(particles->IsEmitting()) << "one item is still carried";
    ASSERT_TRUE(backpack->TryPop(ResourceType("B"), popped));
    EXPECT_FALSE(particles->IsEmitting());
    EXPECT_FALSE(sparks->IsEmitting());
}
