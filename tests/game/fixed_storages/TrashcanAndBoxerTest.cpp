/*
 * Tests two receivers that take items without storing them. The trash can accepts whatever it is
 * given, flies it to its centre and hands it back to the object pool. The boxer serves one client
 * at a time: it makes a box, has the client send its backpack, shrinks each item on the way in,
 * and passes the finished box to its completion callback once the backpack is empty. The remaining
 * tests cover clients and box kinds that cannot be served, where no partial state may remain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "game/player/Interacter.h"
#include "game/player/ResourceBoxer.h"
#include "game/player/TrashcanStorageZone.h"
#include "tests/game/fixed_storages/FixedStorageFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::fixed_test;

namespace {

// The centre is a child placed away from the can itself, at z = 6, so the tests can tell a flight
// to the centre from one to the can's own position.
TrashcanStorageZone* Trashcan(FixedScene& s) {
    engine::GameObject* object = s.GetScene().CreateGameObject("Trashcan");
    auto* can = object->AddComponent<TrashcanStorageZone>();
    engine::GameObject* center = s.GetScene().CreateGameObject("Center", object->transform());
    center->GetTransform().SetPosition({0, 1, 6});
    can->trashCenter.Reset(center->transform());
    can->trashJumpDuration = 0.2f;
    return can;
}

// The position and the 90 degree turn are deliberately not defaults, so a box that failed to copy
// them from the boxer would be noticed.
ResourceBoxer* Boxer(FixedScene& s, std::vector<std::string> kinds) {
    engine::GameObject* object = s.GetScene().CreateGameObject("Boxer");
    object->GetTransform().SetPosition({-2, 1, 0});
    object->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    auto* boxer = object->AddComponent<ResourceBoxer>();
    for (const std::string& kind : kinds) boxer->acceptedResourceTypes->emplace_back(kind);
    boxer->resourceJumpDuration = 0.2f;
    return boxer;
}

// Fills a carrier's backpack with pooled items and lets them land.
void Carry(FixedScene& s, StorageZoneInteracter& carrier, const std::vector<PooledObjectType>& kinds,
           std::vector<Resource*>* made = nullptr) {
    // `made` is optional and collects the items for later checks. The assertion in the loop is
    // fatal only to this helper: on a refused item it returns before landing the others, and the
    // calling test carries on with the failure recorded.
    for (PooledObjectType kind : kinds) {
        Resource* item = s.PooledItem(kind);
        if (made) made->push_back(item);
        ASSERT_TRUE(carrier.storageZone->TryReceive(item));
    }
    s.Land();
}

}  // namespace

// ---- The trash can ----------------------------------------------------------------------------

TEST(TrashcanStorageZone, SwallowsEveryItemIntoThePoolAndKeepsNone) {
    FixedScene s;
    TrashcanStorageZone* can = Trashcan(s);
    can->Init(std::make_shared<ResourceList>(), 0);
    int received = 0;
    can->ReceivedCallback().Subscribe([&] { ++received; });
    std::vector<Resource*> items = {s.PooledItem(kPotionKind), s.PooledItem(kPotionKind),
                                    s.PooledItem(kHerbKind)};

    for (Resource* item : items) {
        EXPECT_TRUE(can->CanReceive()) << "even with capacity 0";
        EXPECT_TRUE(can->TryReceive(item));
    }
    // Half of the 0.2 s jump, so the items must be on their way and the event must not have been
    // raised yet.
    s.harness.StepSeconds(0.1);
    EXPECT_EQ(received, 0) << "nothing before the items arrive";
    Vector3 halfway = items[0]->CacheTransform()->Position();
    EXPECT_GT(halfway.z, -5.0f);
    EXPECT_LT(halfway.z, 6.0f);
    s.Land();

    EXPECT_EQ(received, 3);
    EXPECT_EQ(can->ObjectsCount(), 0);
    for (Resource* item : items) {
        // Inactive alone would not prove much; the pool check that follows shows the item was
        // returned under the kind it was taken from.
        EXPECT_FALSE(item->GetGameObject().ActiveSelf());
        EXPECT_TRUE(
            s.IsIdleInPool(item->Type().Value() == "Herb" ? kHerbKind : kPotionKind, item->GetGameObject()));
        Vector3 at = item->CacheTransform()->Position();
        EXPECT_NEAR(at.z, 6.0f, 1e-4f) << "it jumped into the can's centre";
    }
    // Filled beforehand so that the empty result shows the refused pop clearing its output. The
    // can keeps nothing, so there is nothing to hand out.
    Ref<IBaseResource> popped(items[0]);
    EXPECT_FALSE(can->TryPop(popped));
    EXPECT_TRUE(popped.IsEmpty());
}

TEST(TrashcanStorageZone, AnItemThePoolWillNotTakeIsLoggedAndStillCountsAsReceived) {
    FixedScene s;
    TrashcanStorageZone* can = Trashcan(s);
    int received = 0;
    can->ReceivedCallback().Subscribe([&] { ++received; });
    Resource* stray = s.LooseItem("Potion");  // not from the pool

    LogCapture log;
    // Acceptance does not depend on where the item came from; the pool's refusal only comes to
    // light on arrival, after the jump.
    EXPECT_TRUE(can->TryReceive(stray));
    s.Land();
    EXPECT_EQ(log.Count(LogLevel::Error, "Trashcan error: can't send resource to object pool"), 1);
    // The event is raised despite the error, so whoever waits for the item to arrive is not left
    // hanging.
    EXPECT_EQ(received, 1);
}

// ---- The boxer --------------------------------------------------------------------------------

TEST(ResourceBoxer, PacksAClientsItemsIntoOneBoxAndCompletesWhenItsBackpackIsEmpty) {
    FixedScene s;
    ResourceBoxer* boxer = Boxer(s, {"Potion", "Herb"});
    StorageZoneInteracter* client = s.Carrier(5);
    std::vector<Resource*> items;
    // The pointers are kept because the items leave the backpack during boxing and could not be
    // found there afterwards.
    Carry(s, *client, {kPotionKind, kHerbKind, kPotionKind}, &items);
    std::vector<Ref<IBaseResource>> completed;
    boxer->CompleteBoxingCallback.Subscribe(
        std::function<void(Ref<IBaseResource>)>([&](Ref<IBaseResource> box) { completed.push_back(box); }));
    int boxerReceived = 0;
    boxer->ReceivedCallback().Subscribe([&] { ++boxerReceived; });
    EXPECT_TRUE(boxer->CanReceive());
    EXPECT_EQ(boxer->GetAcceptedMatchers(), boxer->acceptedResourceTypes);

    // The box exists as soon as this returns, before any item has moved, which is why it can be
    // inspected without stepping the scene.
    boxer->Boxing(client);
    ASSERT_TRUE(boxer->IsBoxing());
    // Kept as a raw pointer because the boxer drops its own reference on completion; it is later
    // compared with the box passed to the callback.
    IBaseResource* box = boxer->Box().Get();
    EXPECT_EQ(box->Type().Value(), "Box");
    EXPECT_TRUE(box->CacheSceneObject()->ActiveSelf());
    Vector3 at = box->CacheTransform()->Position();
    EXPECT_NEAR(at.x, -2, 1e-4f);
    EXPECT_NEAR(at.y, 1, 1e-4f);
    EXPECT_NEAR(AngleBetween(box->CacheTransform()->Rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.01f);
    // The client does the sending: the boxer registers itself as the receiver and the items then
    // arrive one after another through the receiving interface.
    EXPECT_EQ(client->CurrentReceiver(), boxer);

    s.harness.StepSeconds(1.0);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].Get(), box);
    EXPECT_FALSE(boxer->IsBoxing()) << "the boxer forgets the box it handed on";
    EXPECT_EQ(client->storageZone->ObjectsCount(), 0);
    EXPECT_EQ(boxerReceived, 0) << "the receiver event is declared, never raised";

    s.harness.StepSeconds(0.5);
    for (Resource* item : items) {
        EXPECT_FALSE(item->GetGameObject().ActiveSelf());
        EXPECT_TRUE(
            s.IsIdleInPool(item->Type().Value() == "Herb" ? kHerbKind : kPotionKind, item->GetGameObject()));
        // Items shrink while flying into the box, so without a reset the pool would give out tiny
        // ones next time.
        Vector3 scale = item->CacheTransform()->LocalScale();
        EXPECT_NEAR(scale.x, 1, 1e-4f) << "a reused item has its size again";
    }

    // The first client is told to stop before the second is served, as when an actor leaves the
    // boxer.
    client->StopSendResources(boxer);
    StorageZoneInteracter* next = s.Carrier(5, {6, 0, 0});
    Carry(s, *next, {kHerbKind});
    boxer->Boxing(next);
    EXPECT_TRUE(boxer->IsBoxing()) << "the next client is served";
    s.harness.StepSeconds(1.0);
    EXPECT_EQ(completed.size(), 2u);
    // No subscription may remain on the first client, or its later stops would reach a boxer busy
    // with someone else.
    EXPECT_EQ(client->StoppedSendResourcesCallback().SubscriberCount(), 0u);
}

TEST(ResourceBoxer, ItemsShrinkIntoTheBoxAsTheyFly) {
    FixedScene s;
    ResourceBoxer* boxer = Boxer(s, {"Potion"});
    Resource* item = s.PooledItem(kPotionKind, {0, 0, 4});
    // The item is handed over directly, without a client or a box: the shrinking belongs to
    // receiving, not to `Boxing`.
    ASSERT_TRUE(boxer->TryReceive(item));
    // Half of the 0.2 s jump. The wide bounds of 0.05 and 0.95 only require that the size is
    // changing gradually, without fixing the curve.
    s.harness.StepSeconds(0.1);
    float midway = item->CacheTransform()->LocalScale().x;
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 0.95f);
    // 0.1 + 0.11 = 0.21 s, just past the end of the jump.
    s.harness.StepSeconds(0.11);
    EXPECT_FALSE(item->GetGameObject().ActiveSelf()) << "back in the pool on arrival";
    Vector3 at = item->CacheTransform()->Position();
    EXPECT_NEAR(at.x, -2, 1e-4f);
    EXPECT_NEAR(at.z, 0, 1e-4f);
}

TEST(ResourceBoxer, ASecondClientIsRefusedWhileOneIsServed) {
    FixedScene s;
    ResourceBoxer* boxer = Boxer(s, {"Potion"});
    StorageZoneInteracter* first = s.Carrier(5);
    StorageZoneInteracter* second = s.Carrier(5, {6, 0, 0});
    Carry(s, *first, {kPotionKind, kPotionKind});
    Carry(s, *second, {kPotionKind});

    boxer->Boxing(first);
    // Remembered so that the second call can be shown to leave the box in progress alone and not
    // replace it.
    Ref<IBaseResource> box = boxer->Box();
    LogCapture log;
    boxer->Boxing(second);
    EXPECT_EQ(log.Count(LogLevel::Warning, "This client is already in service!"), 1);
    EXPECT_EQ(boxer->Box(), box);
    EXPECT_EQ(boxer->Client(), first);
    // The refusal comes before the second client is asked to send, so its items stay in its
    // backpack.
    EXPECT_FALSE(second->IsSending());
}

TEST(ResourceBoxer, AClientCarryingAKindTheBoxerDoesNotTakeIsNeverDone) {
    FixedScene s;
    ResourceBoxer* boxer = Boxer(s, {"Potion"});
    StorageZoneInteracter* client = s.Carrier(5);
    Carry(s, *client, {kPotionKind, kHerbKind});
    int completed = 0;
    boxer->CompleteBoxingCallback.Subscribe(
        std::function<void(Ref<IBaseResource>)>([&](Ref<IBaseResource>) { ++completed; }));
    boxer->Boxing(client);
    // Twice the time in which the three-item client above finishes, so a missing completion is not
    // a matter of waiting longer.
    s.harness.StepSeconds(2.0);
    EXPECT_EQ(completed, 0);
    // The Potion is taken but the Herb is not, so the backpack never empties and the boxer remains
    // occupied by this client.
    EXPECT_TRUE(boxer->IsBoxing());
    EXPECT_EQ(Kinds(*client->storageZone->ContainedObjects()), std::vector<std::string>{"Herb"});
}

TEST(ResourceBoxer, ABoxKindWithoutAResourceIsReportedAndNothingStarts) {
    FixedScene s;
    ResourceBoxer* boxer = Boxer(s, {"Potion"});
    // The pool can supply an object of this kind, but without the resource interface a box needs.
    boxer->boxResourceType = kPlainKind;
    StorageZoneInteracter* client = s.Carrier(5);
    LogCapture log;
    boxer->Boxing(client);
    EXPECT_EQ(
        log.Count(LogLevel::Warning,
                  "ResourceBoxer: the pooled MagicBook object carries no IBaseResource; no box was made."),
        1);
    EXPECT_FALSE(boxer->IsBoxing());
    // The box is obtained before the client is told to send, so a failure here costs the client no
    // items.
    EXPECT_FALSE(client->IsSending());
}

TEST(ResourceBoxer, AnActorThatSendsNothingGetsNoBoxAndTheBoxerStaysFree) {
    FixedScene s;
    ResourceBoxer* boxer = Boxer(s, {"Potion"});
    // A plain `Interacter` is a valid actor without the sending side that a
    // `StorageZoneInteracter` brings.
    auto* plain = s.GetScene().CreateGameObject("Plain")->AddComponent<Interacter>();
    LogCapture log;
    boxer->Boxing(plain);
    EXPECT_EQ(log.Count(LogLevel::Warning, "ResourceBoxer: the client sends no items; no box was made."), 1);
    EXPECT_FALSE(boxer->IsBoxing());
    // The refused actor must not be remembered as the client, since the next one would then be
    // turned away as if someone were being served.
    EXPECT_EQ(boxer->Client(), nullptr);
    // Nor may the boxer stay subscribed to an actor it does not serve.
    EXPECT_EQ(plain->StoppedSendResourcesCallback().SubscriberCount(), 0u);
}
