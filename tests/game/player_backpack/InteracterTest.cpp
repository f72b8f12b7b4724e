/*
 * Checks how an actor's touches turn into items moving between its backpack and other stores.
 * Trigger callbacks reach an Interacter, which tells the touched zone; a storage zone then starts
 * or stops a receiving or sending run on the carrier, and the run tries to move one item after
 * each wait of its cadence. The tests wire a carrier through Carrier, enter at the touch callback,
 * the zone or the run itself, and let time pass by stepping the scene's harness. Outcomes are read
 * from item counts, recorded event times and captured log lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Time.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/player/ImmutableStorageZone.h"
#include "game/player/InteractZone.h"
#include "game/player/Interacter.h"
#include "game/player/Player.h"
#include "game/player/PlayerStorageInteracter.h"
#include "game/player/StorageReceiverInteractZone.h"
#include "game/player/StorageSenderInteractZone.h"
#include "game/player/StorageZoneInteracter.h"
#include "tests/game/player_backpack/BackpackFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::backpack_test;

namespace {

// A carrier whose interacter shares its item list with its backpack.
template <typename I = StorageZoneInteracter, typename B = BackpackStorageZone>
I* Carrier(BackpackScene& s, int capacity, std::shared_ptr<PaymentConfig> config, Vector3 at = {}) {
    B* backpack = s.Backpack<B>(at);
    // The interacter sits on the backpack's own object, so tests can reach both, and add a Player
    // or a collider, through one gameObject().
    I* interacter = backpack->gameObject()->template AddComponent<I>();
    interacter->storageZone.Reset(backpack);
    interacter->capacity = capacity;
    interacter->paymentConfig.Reset(std::move(config));
    // Init comes last because it works from the fields set above: afterwards the backpack has the
    // interacter's capacity and both use one item list.
    interacter->Init();
    return interacter;
}

// A shelf-like receiver: a backpack on its own object that accepts the given kinds.
BackpackStorageZone* Shelf(BackpackScene& s, std::vector<std::string> kinds, int capacity) {
    BackpackStorageZone* shelf = s.ReadyBackpack(capacity, nullptr, {5, 0, 0});
    auto accepted = std::make_shared<std::vector<ResourceType>>();
    // The order of kinds is kept and matters: a sending run goes through the receiver's kinds in
    // this order, not in the order the items are carried.
    for (const std::string& kind : kinds) accepted->emplace_back(kind);
    shelf->SetAcceptedResourceTypes(accepted);
    return shelf;
}

// Fills a carrier's backpack with items of the given kinds and lets them land.
void Carry(BackpackScene& s, StorageZoneInteracter& carrier, const std::vector<std::string>& kinds) {
    // A failed ASSERT_TRUE returns from Carry only, before the items land, and the calling test
    // goes on. The macro needs a void function, which is why Carry returns nothing.
    for (const std::string& kind : kinds) ASSERT_TRUE(carrier.storageZone->TryReceive(s.Item(kind)));
    s.Land();
}

// Real times of an interacter's item events.
struct Moves {
    std::vector<double> times;
    std::vector<std::string> kinds;
    // Record does not touch this; a test that wants to count stops raises it from its own
    // subscription.
    int stopped = 0;
    void Record(const Ref<IBaseResource>& item) {
        times.push_back(Time::RealtimeSinceStartup());
        // An empty reference is written down as "none", so a run that reports a missing item shows
        // up as a mismatch in the kinds instead of a crash.
        kinds.push_back(item.Get() ? item->Type().Value() : "none");
    }
};

// A sender that claims to give an item but hands over nothing.
class EmptyHandedSender : public IResourceSender {
public:
    Event<> sent;
    Event<>& SentCallback() override { return sent; }
    bool HasObject() const override { return true; }
    bool TryPop(Ref<IBaseResource>& target) override {
        // The target is cleared while the call still reports success, so the caller goes on to
        // offer its backpack an empty item.
        target.Reset();
        return true;
    }
};

// A receiver with room for the kinds it names that refuses every item it is handed.
class RefusingReceiver : public IResourceReceiver {
public:
    Event<> received;
    std::shared_ptr<std::vector<ResourceType>> kinds =
        std::make_shared<std::vector<ResourceType>>(std::vector<ResourceType>{ResourceType("A")});
    int offered = 0;
    Event<>& ReceivedCallback() override { return received; }
    // Room is reported at every call, so a run has no cause to end on a full receiver and keeps
    // trying after a refusal.
    bool CanReceive() const override { return true; }
    std::shared_ptr<std::vector<ResourceType>> GetAcceptedMatchers() override { return kinds; }
    bool TryReceive(const Ref<IBaseResource>&) override {
        // Counts attempts, which lets a test prove that the run really offered items before it
        // checks that nothing moved.
        ++offered;
        return false;
    }
};

// An interaction zone that notes who touches it and what the actor's touch list held meanwhile.
class NotingZone : public InteractZone {
public:
    std::vector<std::string> notes;
    void StartInteracting(IInteracter* interacter) override {
        auto* actor = dynamic_cast<Interacter*>(interacter);
        // The size is noted before the base class runs, so it shows whether the actor lists the
        // zone at the moment of the call. The cast is not checked: this zone may be touched by an
        // Interacter only.
        notes.push_back("start, list " + std::to_string(actor->Interactables().size()));
        InteractZone::StartInteracting(interacter);
    }
    void StopInteracting(IInteracter* interacter) override {
        auto* actor = dynamic_cast<Interacter*>(interacter);
        notes.push_back("stop, list " + std::to_string(actor->Interactables().size()));
        InteractZone::StopInteracting(interacter);
    }
};

// An actor that touches zones but carries nothing.
class PlainActor : public IInteracter {
public:
    // Both scene lookups give null, so a zone that handles this actor must not depend on them.
    GameObject* CacheSceneObject() override { return nullptr; }
    Transform* CacheTransform() override { return nullptr; }
};

BoxCollider* ZoneCollider(GameObject& object, bool trigger) {
    auto* box = object.AddComponent<BoxCollider>();
    box->SetSize({2, 1, 2});
    box->SetTrigger(trigger);
    return box;
}

}  // namespace

// ---- Touch handling ---------------------------------------------------------------------------

TEST(Interacter, OnlyTriggerVolumesWithAnInteractableCountAndTheZoneIsToldBeforeItIsListed) {
    BackpackScene s;
    auto* actor = s.GetScene().CreateGameObject("Actor")->AddComponent<Interacter>();
    GameObject* zoneObject = s.GetScene().CreateGameObject("Zone");
    auto* zone = zoneObject->AddComponent<NotingZone>();
    BoxCollider* zoneBox = ZoneCollider(*zoneObject, true);
    GameObject* solidObject = s.GetScene().CreateGameObject("Solid");
    solidObject->AddComponent<NotingZone>();
    BoxCollider* solidBox = ZoneCollider(*solidObject, false);
    BoxCollider* bareBox = ZoneCollider(*s.GetScene().CreateGameObject("Bare"), true);

    LogCapture log;
    // The callbacks are raised by hand, with no physics step, so each body is tested alone. The
    // solid box has a zone but is no trigger; the bare box is a trigger without a zone. Either one
    // missing is enough to be ignored.
    actor->TriggerEnterCallback.Invoke(*solidBox);
    actor->TriggerEnterCallback.Invoke(*bareBox);
    EXPECT_FALSE(actor->IsInteracting());
    actor->TriggerEnterCallback.Invoke(*zoneBox);
    ASSERT_EQ(actor->Interactables().size(), 1u);
    // The solid box was never listed, yet its exit must be dropped quietly. If it were taken for
    // an unentered zone, it would log the exit error and break the empty log expected at the end.
    actor->TriggerExitCallback.Invoke(*solidBox);
    EXPECT_EQ(actor->Interactables().size(), 1u);
    actor->TriggerExitCallback.Invoke(*zoneBox);
    EXPECT_FALSE(actor->IsInteracting());
    // Both notifications come before the list changes: the zone is not yet listed at the start
    // (size 0) and still listed at the stop (size 1).
    EXPECT_EQ(zone->notes, (std::vector<std::string>{"start, list 0", "stop, list 1"}));
    EXPECT_EQ(log.Size(), 0u) << "ignored bodies log nothing";
}

TEST(Interacter, EnteringTwiceOrLeavingUnenteredLogsTheErrorAndIsIgnored) {
    BackpackScene s;
    auto* actor = s.GetScene().CreateGameObject("Actor")->AddComponent<Interacter>();
    GameObject* zoneObject = s.GetScene().CreateGameObject("Zone");
    auto* zone = zoneObject->AddComponent<NotingZone>();
    BoxCollider* box = ZoneCollider(*zoneObject, true);

    LogCapture log;
    // This exit has no enter before it. It must log once and leave the zone untold, so no "stop"
    // note may appear in the list checked at the end.
    actor->TriggerExitCallback.Invoke(*box);
    EXPECT_EQ(log.Count(LogLevel::Error, "Collision exit error, *gameobject disabled at trigger zone"), 1);
    actor->TriggerEnterCallback.Invoke(*box);
    // The second enter finds the zone already listed. It logs instead of adding a second entry,
    // and the zone hears of one start, not two.
    actor->TriggerEnterCallback.Invoke(*box);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Collision enter error, *gameobject disabled and enabled at trigger zone"),
        1);
    EXPECT_EQ(actor->Interactables().size(), 1u);
    EXPECT_EQ(zone->notes, std::vector<std::string>{"start, list 0"});
}

TEST(Interacter, DisablingAnActorInTwoZonesStopsBothInOrderAndEmptiesItsList) {
    BackpackScene s;
    auto* actor = s.GetScene().CreateGameObject("Actor")->AddComponent<Interacter>();
    std::vector<std::string> order;
    std::vector<BoxCollider*> boxes;
    for (const char* name : {"First", "Second"}) {
        GameObject* object = s.GetScene().CreateGameObject(name);
        auto* zone = object->AddComponent<InteractZone>();
        // The loop variable is captured by value because the callback fires after the loop has
        // ended; the order vector outlives the callbacks' use, so a reference will do.
        zone->StopInteractCallback.Subscribe(
            std::function<void(IInteracter*)>([&order, name](IInteracter*) { order.push_back(name); }));
        boxes.push_back(ZoneCollider(*object, true));
    }
    for (BoxCollider* box : boxes) actor->TriggerEnterCallback.Invoke(*box);
    // No exit callbacks are raised here: disabling alone has to tell the zones, in the order they
    // were entered.
    actor->SetEnabled(false);
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Second"}));
    EXPECT_FALSE(actor->IsInteracting());
}

TEST(Interacter, AZoneDestroyedUnderTheActorNoLongerCounts) {
    BackpackScene s;
    auto* actor = s.GetScene().CreateGameObject("Actor")->AddComponent<Interacter>();
    GameObject* site = s.GetScene().CreateGameObject("Site");
    site->AddComponent<InteractZone>();
    GameObject* shelf = s.GetScene().CreateGameObject("Shelf");
    shelf->AddComponent<InteractZone>();
    actor->TriggerEnterCallback.Invoke(*ZoneCollider(*site, true));
    actor->TriggerEnterCallback.Invoke(*ZoneCollider(*shelf, true));

    // The count is checked straight after this call with no frame between, so a destroyed zone
    // must drop out at once.
    s.GetScene().Destroy(site);  // a building site finished while the player stands on it
    EXPECT_EQ(actor->Interactables().size(), 1u);
    EXPECT_TRUE(actor->IsInteracting());
    s.GetScene().Destroy(shelf);
    s.harness.Step();
    EXPECT_FALSE(actor->IsInteracting()) << "no exit ever comes from a destroyed zone";
    EXPECT_TRUE(actor->Interactables().empty());
}

TEST(Interacter, APlayerWalkingThroughAStationsZoneFillsItsBackpackThere) {
    BackpackScene s(0.02f);
    auto* actor = Carrier(s, 10, Cadence(0.1f, 0, 0.1f), {-3, 0, 0});
    GameObject* carrier = actor->gameObject();
    // The storage zones serve a carrier with a Player component only; without it the walk would
    // move nothing.
    carrier->AddComponent<Player>();
    carrier->AddComponent<Rigidbody>()->SetKinematic(true);
    carrier->AddComponent<SphereCollider>()->SetRadius(0.3f);
    BaseStorageZone* output = s.Storage({"A", "A", "A", "A", "A", "A", "A", "A"}, 8, {0, 0, 0});
    auto* zone = output->gameObject()->AddComponent<StorageSenderInteractZone>();
    zone->storageZone.Reset(output);
    ZoneCollider(*output->gameObject(), true);

    // At x -3 the sphere of radius 0.3 reaches to -2.7, clear of the 2-wide box around x 0. The
    // pause shows that the run does not start before the touch.
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(actor->storageZone->ObjectsCount(), 0) << "outside the zone";
    carrier->GetTransform().SetPosition({0, 0, 0});
    s.harness.StepSeconds(0.35);  // enter, then about three items at 0.1 s + 1 frame each
    EXPECT_EQ(actor->CurrentSender(), output);
    // Moving away makes physics raise the exit, which passes through the zone to the actor and
    // clears its sender. The full second that follows would bring in several more items if the run
    // went on.
    carrier->GetTransform().SetPosition({-3, 0, 0});
    s.harness.StepSeconds(1.0);
    EXPECT_EQ(actor->CurrentSender(), nullptr) << "leaving the zone stops the run";
    int carried = actor->storageZone->ObjectsCount();
    // The bounds allow one item either side of the expected three, since the touch is noticed on a
    // frame and the waits end on frames.
    EXPECT_GE(carried, 2);
    EXPECT_LE(carried, 4);
    // Whatever the count, the two stores must still add up to 8, so no item is lost or doubled by
    // the interrupted run.
    EXPECT_EQ(output->ObjectsCount(), 8 - carried);
}

// ---- The zones --------------------------------------------------------------------------------

TEST(StorageInteractZones, TellCarryingActorsToStartAndStopAndStillRaiseTheirEvents) {
    BackpackScene s;
    auto* actor = Carrier(s, 5, Cadence(0.1f, 0, 0.1f));
    // This makes the carrier one the zones will serve; the next test leaves it out and expects no
    // runs.
    actor->gameObject()->AddComponent<Player>();
    BaseStorageZone* output = s.Storage({"A"}, 4);
    auto* shelf = s.GetScene().CreateGameObject("Shelf")->AddComponent<ImmutableStorageZone>();
    shelf->Init(std::make_shared<ResourceList>(), 4);
    auto* senderZone = s.GetScene().CreateGameObject("Out")->AddComponent<StorageSenderInteractZone>();
    senderZone->storageZone.Reset(output);
    auto* receiverZone = s.GetScene().CreateGameObject("In")->AddComponent<StorageReceiverInteractZone>();
    receiverZone->storageZone.Reset(shelf);
    int raised = 0;
    // Both zones are handled through their base type, so the counter proves that the storage zones
    // still raise the plain zone events beside starting runs.
    for (InteractZone* zone : std::vector<InteractZone*>{senderZone, receiverZone}) {
        zone->StartInteractCallback.Subscribe(
            std::function<void(IInteracter*)>([&](IInteracter*) { ++raised; }));
        zone->StopInteractCallback.Subscribe(
            std::function<void(IInteracter*)>([&](IInteracter*) { ++raised; }));
    }

    senderZone->StartInteracting(actor);
    // The receiving run is still on when the sending run starts; the checks below need both at
    // once, as the two directions do not replace each other.
    receiverZone->StartInteracting(actor);
    EXPECT_EQ(actor->CurrentSender(), output);
    EXPECT_EQ(actor->CurrentReceiver(), shelf);
    EXPECT_TRUE(actor->IsReceiving());
    EXPECT_TRUE(actor->IsSending());
    senderZone->StopInteracting(actor);
    receiverZone->StopInteracting(actor);
    EXPECT_EQ(actor->CurrentSender(), nullptr);
    EXPECT_EQ(actor->CurrentReceiver(), nullptr);
    EXPECT_FALSE(actor->IsReceiving());
    EXPECT_FALSE(actor->IsSending());
    // Two zones with one start and one stop each make four events.
    EXPECT_EQ(raised, 4);

    // This actor is not a storage interacter, so the zones find nothing to start a run on and must
    // stay quiet about it.
    PlainActor plain;
    LogCapture log;
    senderZone->StartInteracting(&plain);
    receiverZone->StartInteracting(&plain);
    EXPECT_EQ(log.Size(), 0u) << "actors that carry nothing are ignored";
}

TEST(StorageInteractZones, ServeTheShopkeeperOnly) {
    BackpackScene s;
    // Same wiring as in the test above except for the Player component, which is what the zones go
    // by.
    auto* customer = Carrier(s, 5, Cadence(0.1f, 0, 0.1f));
    BaseStorageZone* output = s.Storage({"A", "A"}, 4);
    auto* shelf = s.GetScene().CreateGameObject("Shelf")->AddComponent<ImmutableStorageZone>();
    shelf->Init(std::make_shared<ResourceList>(), 4);
    auto* senderZone = s.GetScene().CreateGameObject("Out")->AddComponent<StorageSenderInteractZone>();
    senderZone->storageZone.Reset(output);
    auto* receiverZone = s.GetScene().CreateGameObject("In")->AddComponent<StorageReceiverInteractZone>();
    receiverZone->storageZone.Reset(shelf);

    senderZone->StartInteracting(customer);
    receiverZone->StartInteracting(customer);
    EXPECT_FALSE(customer->IsReceiving()) << "a customer passing a fireplace takes nothing";
    EXPECT_FALSE(customer->IsSending()) << "a customer at a shelf hands nothing back";
    // Half a second spans several waits of 0.1 s, so a run started by mistake would have moved an
    // item by now.
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(customer->storageZone->ObjectsCount(), 0);
    EXPECT_EQ(output->ObjectsCount(), 2);
}

// ---- The routines -----------------------------------------------------------------------------

TEST(StorageZoneInteracter, AReceivingRunSpeedsUpItemByItemDownToTheMinimumWait) {
    BackpackScene s;
    auto* actor = Carrier(s, 20, Cadence(0.5f, 0.05f, 0.2f));
    // Twelve items and a capacity of 20 keep either side from ending the run before the nine
    // measured moves.
    BaseStorageZone* output = s.Storage(std::vector<std::string>(12, "A"), 12);
    Moves moves;
    actor->ReceivedResourceCallback().Subscribe(
        std::function<void(Ref<IBaseResource>)>([&](Ref<IBaseResource> item) { moves.Record(item); }));
    double start = Time::RealtimeSinceStartup();
    ASSERT_TRUE(actor->StartReceiveResources(output));
    s.harness.StepSeconds(5.0);

    ASSERT_GE(moves.times.size(), 9u);
    const double frame = s.harness.FrameDelta();
    // The first wait is the full 0.5 s, counted from the start call. The later gaps carry one more
    // frame, hence the added frame in the loop.
    EXPECT_NEAR(moves.times[0] - start, 0.5, frame + 1e-6);
    for (size_t k = 1; k < 9; ++k) {
        // The wait shrinks by 0.05 s per item: 0.45 s for k = 1, 0.25 s for k = 5, 0.2 s for k =
        // 6. At k = 8 the sum would give 0.1 s, and the minimum holds it at 0.2 s.
        double expected = std::max(0.2, 0.5 - 0.05 * static_cast<double>(k)) + frame;
        EXPECT_NEAR(moves.times[k] - moves.times[k - 1], expected, frame + 1e-6) << "item " << k;
    }
}

TEST(StorageZoneInteracter, ARunIntoABackpackThatFillsUpStopsOnceAndKeepsItsPartner) {
    BackpackScene s;
    auto* actor = Carrier(s, 3, Cadence(0.1f, 0, 0.1f));
    // Five items against a capacity of 3 make the backpack the side that ends the run, leaving two
    // behind.
    BaseStorageZone* output = s.Storage({"A", "A", "A", "A", "A"}, 5);
    int stopped = 0;
    actor->StoppedReceiveResourcesCallback().Subscribe([&] { ++stopped; });
    actor->StartReceiveResources(output);
    s.harness.StepSeconds(2.0);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(actor->IsReceiving());
    EXPECT_EQ(actor->storageZone->ObjectsCount(), 3);
    EXPECT_EQ(output->ObjectsCount(), 2);
    EXPECT_EQ(actor->CurrentSender(), output) << "a run that ended by itself keeps its partner";
    // The run is already over, so this call has just the partner left to clear, as when the actor
    // walks out of the zone.
    actor->StopReceiveResources(output);
    EXPECT_EQ(actor->CurrentSender(), nullptr);
}

TEST(StorageZoneInteracter, ASendingRunFromABackpackThatEmptiesStopsOnce) {
    BackpackScene s;
    auto* actor = Carrier(s, 5, Cadence(0.1f, 0, 0.1f));
    Carry(s, *actor, {"A", "A"});
    // Room for 10 means the shelf cannot end the run; the empty backpack does.
    BackpackStorageZone* shelf = Shelf(s, {"A"}, 10);
    int stopped = 0;
    actor->StoppedSendResourcesCallback().Subscribe([&] { ++stopped; });
    actor->StartSendResources(shelf);
    s.harness.StepSeconds(2.0);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(actor->IsSending());
    EXPECT_EQ(actor->storageZone->ObjectsCount(), 0);
    EXPECT_EQ(shelf->ObjectsCount(), 2);
}

TEST(StorageZoneInteracter, ASendingRunGivesTheReceiversKindsInItsOrderAndWaitsForMatchingItems) {
    struct Case {
        std::vector<std::string> carried;
        std::vector<std::string> expectedSent;
    };
    // With the shelf asking for A and then B, the carried A, B, A, B leaves as A, A, B, B. The
    // lone B items show that a kind with no match is skipped, and the C items that a run without a
    // match sends nothing but stays on.
    const std::vector<Case> cases = {
        {{"B", "B"}, {"B", "B"}},
        {{"A", "B", "A", "B"}, {"A", "A", "B", "B"}},
        {{"C", "C"}, {}},
    };
    for (const Case& c : cases) {
        BackpackScene s;
        auto* actor = Carrier(s, 5, Cadence(0.1f, 0, 0.1f));
        Carry(s, *actor, c.carried);
        BackpackStorageZone* shelf = Shelf(s, {"A", "B"}, 10);
        Moves moves;
        actor->SentResourceCallback().Subscribe(
            std::function<void(Ref<IBaseResource>)>([&](Ref<IBaseResource> item) { moves.Record(item); }));
        actor->StoppedSendResourcesCallback().Subscribe([&] { ++moves.stopped; });
        actor->StartSendResources(shelf);
        s.harness.StepSeconds(2.0);
        EXPECT_EQ(moves.kinds, c.expectedSent) << c.carried.size();
        if (c.expectedSent.empty()) {
            EXPECT_TRUE(actor->IsSending()) << "nothing matching: the run keeps checking";
            EXPECT_EQ(moves.stopped, 0);
        }
    }
}

TEST(StorageZoneInteracter, AnItemTheBackpackRefusesIsLoggedAndDoesNotCount) {
    BackpackScene s;
    // A step of 0.05 and a minimum of 0 make a wrong count visible: if refused items counted, the
    // waits would fall from 0.1 s to 0.05 s and then to nothing, giving far more than four
    // attempts.
    auto* actor = Carrier(s, 5, Cadence(0.1f, 0.05f, 0.0f));
    EmptyHandedSender sender;
    int received = 0;
    actor->ReceivedResourceCallback().Subscribe(
        std::function<void(Ref<IBaseResource>)>([&](Ref<IBaseResource>) { ++received; }));
    LogCapture log;
    actor->StartReceiveResources(&sender);
    s.harness.StepSeconds(0.48);  // attempts at 0.1 s, then every 0.1 s + 1 frame
    EXPECT_EQ(received, 0);
    // Waits stay at the first cadence step: four attempts in the time.
    EXPECT_EQ(log.Count(LogLevel::Error, "Didn't received resource error"), 4);
    // The sender is a local declared after the scene, so it is destroyed first; the run has to let
    // go of it before that.
    actor->StopReceiveResources(&sender);
}

// Runs the same refusal against the backpack type B, so both kinds must put the item back exactly
// where it was.
template <typename B>
void ExpectARefusedItemStaysInTheBackpack() {
    BackpackScene s;
    auto* actor = Carrier<StorageZoneInteracter, B>(s, 5, Cadence(0.1f, 0, 0.1f));
    Carry(s, *actor, {"A", "B", "A", "B"});
    // This copies the list itself, not the pointer, so later changes by the run cannot alter what
    // is compared.
    const ResourceList before = *actor->Resources();
    int sent = 0;
    actor->SentResourceCallback().Subscribe(
        std::function<void(Ref<IBaseResource>)>([&](Ref<IBaseResource>) { ++sent; }));
    RefusingReceiver receiver;
    actor->StartSendResources(&receiver);
    s.harness.StepSeconds(1.0);

    // Guards the checks below: without real offers they would pass for a run that did nothing.
    EXPECT_GE(receiver.offered, 3);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(*actor->Resources(), before) << "every item where it was";
    EXPECT_EQ(actor->storageZone->GetResourceCount(ResourceType("A")), 2);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(before[k]->CacheTransform()->Parent(), actor->storageZone->BackpackSlots()[k]->transform())
            << "item " << k << " in its slot";
    if constexpr (std::is_same_v<B, PlayerBackpack>) {
        // The player's saved counts: the item pops and goes back, so the count is as it was.
        const int* saved = s.playerDB->storedResourceAmounts.Find(ResourceType("A"));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(*saved, 2);
    }
}

TEST(StorageZoneInteracter, AnItemTheReceiverRefusesStaysInTheBackpack) {
    ExpectARefusedItemStaysInTheBackpack<BackpackStorageZone>();
    ExpectARefusedItemStaysInTheBackpack<PlayerBackpack>();
}

TEST(StorageZoneInteracter, TheNewestPartnerWinsAndOnlyTheCurrentPartnerCanStopTheRun) {
    BackpackScene s;
    auto* actor = Carrier(s, 10, Cadence(0.1f, 0, 0.1f));
    BaseStorageZone* first = s.Storage({"A", "A", "A"}, 3);
    BaseStorageZone* second = s.Storage({"B", "B", "B"}, 3);
    actor->StartReceiveResources(first);
    // Shorter than the first wait of 0.1 s, so the run is replaced before it has moved anything
    // and the first store must keep its 3 items.
    s.harness.StepSeconds(0.05);
    actor->StartReceiveResources(second);
    EXPECT_EQ(actor->CurrentSender(), second);
    // The stop names a partner that is no longer current, so it has to be ignored; otherwise
    // leaving one of two overlapping zones would end the other's run.
    actor->StopReceiveResources(first);
    EXPECT_EQ(actor->CurrentSender(), second) << "leaving an older zone changes nothing";
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(first->ObjectsCount(), 3) << "the replaced run moved nothing";
    EXPECT_LT(second->ObjectsCount(), 3);
    actor->StopReceiveResources(second);
    // Taken right after the stop, this count must not change in the next half second, which would
    // fit several waits.
    int left = second->ObjectsCount();
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(second->ObjectsCount(), left);
    EXPECT_EQ(first->ObjectsCount(), 3) << "the older zone is not resumed";
}

// ---- The player -------------------------------------------------------------------------------

TEST(PlayerStorageInteracter, SendsOnlyOnceTheJoystickHasRestedLongEnough) {
    BackpackScene s;
    auto* hub = s.GetScene().CreateGameObject("Hub")->AddComponent<GameEventSystem>();
    auto* actor = Carrier<PlayerStorageInteracter>(s, 5, Cadence(0.3f, 0, 0.3f));
    // Set after Init, so the run has to read the field while it works.
    actor->requiredStayingTime = 0.5f;
    Carry(s, *actor, {"A", "A"});
    BackpackStorageZone* shelf = Shelf(s, {"A"}, 10);
    Moves moves;
    actor->SentResourceCallback().Subscribe(
        std::function<void(Ref<IBaseResource>)>([&](Ref<IBaseResource> item) { moves.Record(item); }));

    hub->HandleStartJoystickDrag();
    EXPECT_TRUE(actor->IsJoystickDragging());
    // The run starts while the stick is held, and it has to wait, not fail. Two seconds is well
    // over the 0.8 s it needs at rest, so the held stick alone keeps it back.
    actor->StartSendResources(shelf);
    s.harness.StepSeconds(2.0);
    EXPECT_TRUE(moves.times.empty()) << "nothing is sent while the stick is held";

    hub->HandleEndJoystickDrag();
    double released = Time::RealtimeSinceStartup();
    EXPECT_DOUBLE_EQ(actor->LastJoystickDragTime(), released);
    s.harness.StepSeconds(2.0);
    // After about 0.8 s the first item goes and the second follows some 0.3 s later, so both fit
    // in the two seconds.
    ASSERT_EQ(moves.times.size(), 2u);
    // More than 0.5 s of rest, then the first item after the default cooldown.
    EXPECT_NEAR(moves.times[0] - released, 0.5 + 0.3, 2 * s.harness.FrameDelta() + 1e-6);
    // The rest and the cooldown run one after the other; were they to overlap, the first item
    // would come after about 0.5 s.
    EXPECT_GT(moves.times[0] - released, 0.8);
}
