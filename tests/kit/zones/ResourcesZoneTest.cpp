/*
 * Follows items through a zone: TryReceive reserves a slot and starts a flight, the item joins the
 * contents and is announced only on landing, and TryPop gives the latest one back. Between
 * departure and landing an item exists only in the flight count, which also uses up capacity.
 * Tests step the scene to finish flights, and some destroy the item or the zone halfway to check
 * what is released. Others cover missing setup, changes at run time, template copies and access
 * through the sender and receiver contracts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/base/LogCapture.h"
#include "engine/tweens/TweenManager.h"
#include "kit/zones/BaseDeliveryZone.h"
#include "kit/zones/BaseStorageZone.h"
#include "tests/kit/zones/ZoneFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::zones_test;

namespace {

void ExpectAt(const Resource* item, Vector3 expected) {
    Vector3 p = item->GetTransform().Position();
    EXPECT_NEAR(p.x, expected.x, 1e-5f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-5f);
}

// A game zone of the shape later layers build: it overrides the contract's operations.
class CountingStorage : public BaseStorageZone {
public:
    // Counts the calls that arrive at this override, which shows whether a call through the
    // contract gets here or goes straight to the base.
    int pops = 0;
    bool TryPop(Ref<IBaseResource>& target) override {
        ++pops;
        return BaseStorageZone::TryPop(target);
    }
};

// A zone that notes when its contents logic announces a removal.
class LoggingZone : public ResourcesZone {
public:
    std::vector<std::string> order;
    // The base Init has to run first, because the next line already uses `logic`. Both handlers
    // write to the same list, so their order can be compared.
    void Init(std::shared_ptr<ResourceList> list, int capacity) override {
        ResourcesZone::Init(std::move(list), capacity);
        logic->SentCallback.Subscribe([this] { order.push_back("logic"); });
        SentCallback().Subscribe([this] { order.push_back("zone"); });
    }
};

}  // namespace

// The zone's center is at x 3 and slot 0 lies at (-0.5, 0, -1) from it, so the item has to end at
// (2.5, 0, -1).
TEST(ResourcesZone, AnItemFliesToTheNextFreeSlotAndJoinsTheContentsWhenItLands) {
    ZoneScene s;
    auto list = std::make_shared<ResourceList>();
    ResourcesZone* zone = s.Zone(5, list, {3, 0, 0});
    Resource* item = s.Item();
    std::vector<int> countsWhenReceived;
    // Reads the count from inside the event, which shows whether the item was already in the list
    // when the event was raised.
    zone->ReceivedCallback().Subscribe([&] { countsWhenReceived.push_back(zone->ObjectsCount()); });

    ASSERT_TRUE(zone->TryReceive(item));
    EXPECT_EQ(zone->FliedInResourcesNumber(), 1);
    EXPECT_EQ(zone->ObjectsCount(), 0) << "not before it lands";
    // Long enough for the flight to be under way but not over, so an item added on departure would
    // be noticed here.
    s.harness.StepSeconds(0.1);
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(countsWhenReceived.empty());

    s.Land();
    EXPECT_EQ(zone->FliedInResourcesNumber(), 0);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].Get(), item);
    EXPECT_EQ(countsWhenReceived, std::vector<int>{1}) << "raised once, after the item is in the list";
    ExpectAt(item, {2.5f, 0, -1});
    EXPECT_EQ(item->GetTransform().Parent(), nullptr) << "the base zone does not re-parent";
}

// The next slot is counted from landed and flying items together. If only landed ones counted, two
// items sent in the same frame would both go to slot 0.
TEST(ResourcesZone, ItemsInFlightHoldTheirSlotsAndCountAgainstTheCapacity) {
    ZoneScene s;
    ResourcesZone* zone = s.Zone(3);
    Resource* first = s.Item();
    Resource* second = s.Item();
    // Two in the same frame go to two slots.
    ASSERT_TRUE(zone->TryReceive(first));
    ASSERT_TRUE(zone->TryReceive(second));
    s.Land();
    ExpectAt(first, {-0.5f, 0, -1});
    ExpectAt(second, {0.5f, 0, -1});

    Resource* third = s.Item();
    ASSERT_TRUE(zone->TryReceive(third));
    // Two landed, one in flight: full, and the next slot would be the fourth.
    EXPECT_FALSE(zone->CanReceive());
    // Without an argument the flight is included: 2 landed + 1 flying gives slot 3. With -1 only
    // the landed items count, which gives slot 2.
    EXPECT_EQ(zone->GetItemPosition(), zone->GetItemPosition(3));
    EXPECT_EQ(zone->GetItemPosition(-1), zone->GetItemPosition(2)) << "-1: after the landed items";

    // A full zone refuses and starts no flight: the caller keeps the item where it is.
    Resource* refused = s.Item("Potion", {7, 0, 7});
    // Comparing the number of active tweens before and after shows that a refusal starts no
    // movement, not even one that would end at the same place.
    size_t flights = s.GetScene().Tweens().ActiveCount();
    EXPECT_FALSE(zone->TryReceive(refused));
    EXPECT_EQ(s.GetScene().Tweens().ActiveCount(), flights);
    EXPECT_EQ(zone->FliedInResourcesNumber(), 1);
    s.Land();
    ExpectAt(refused, {7, 0, 7});
    ExpectAt(third, {-0.5f, 0, 0});
    EXPECT_EQ(zone->ObjectsCount(), 3);
    EXPECT_EQ(zone->FliedInResourcesNumber(), 0);
}

// The first item lands before the second is sent, so the landing order is certain. Each successful
// pop adds "logic" and then "zone", which makes four entries after two pops; the failed third adds
// none.
TEST(ResourcesZone, PopGivesTheMostRecentlyLandedItemAndAnnouncesItAfterTheLogic) {
    ZoneScene s;
    LoggingZone* zone = s.Zone<LoggingZone>(4);
    Resource* a = s.Item("A");
    Resource* b = s.Item("B");
    zone->TryReceive(a);
    s.Land();
    zone->TryReceive(b);
    s.Land();

    Ref<IBaseResource> popped;
    ASSERT_TRUE(zone->TryPop(popped));
    EXPECT_EQ(popped.Get(), b);
    EXPECT_EQ(zone->order, (std::vector<std::string>{"logic", "zone"}));
    ASSERT_TRUE(zone->TryPop(popped));
    EXPECT_EQ(popped.Get(), a);
    EXPECT_FALSE(zone->TryPop(popped));
    EXPECT_TRUE(popped.IsEmpty());
    EXPECT_EQ(zone->order.size(), 4u) << "nothing is announced for an empty zone";
    EXPECT_FALSE(zone->HasObject());
}

// With a capacity of 1 a slot that was not given back would block the zone for good, and
// CanReceive at the end would be false.
TEST(ResourcesZone, AFlightThatNeverLandsGivesItsSlotBack) {
    ZoneScene s;
    ResourcesZone* zone = s.Zone(1);
    Resource* item = s.Item();
    int received = 0;
    zone->ReceivedCallback().Subscribe([&] { ++received; });
    ASSERT_TRUE(zone->TryReceive(item));
    // A few frames put the item in mid-flight, so its destruction interrupts a running movement.
    s.harness.StepFrames(3);
    s.GetScene().Destroy(&item->GetGameObject());
    s.Land();
    EXPECT_EQ(zone->FliedInResourcesNumber(), 0);
    EXPECT_EQ(zone->ObjectsCount(), 0);
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(zone->CanReceive());
}

// The flight belongs to the item and outlives the zone, so its landing must not reach into the
// destroyed zone. The test holds the list itself and can still see that nothing was added.
TEST(ResourcesZone, AZoneDestroyedWhileAnItemFliesIsLeftAlone) {
    ZoneScene s;
    auto list = std::make_shared<ResourceList>();
    ResourcesZone* zone = s.Zone(2, list);
    Resource* item = s.Item();
    ASSERT_TRUE(zone->TryReceive(item));
    s.GetScene().Destroy(&zone->GetGameObject());
    s.Land();
    EXPECT_TRUE(list->empty());
    ExpectAt(item, {-0.5f, 0, -1});  // the item still lands where it was sent
}

// The component is added but Init is never called. Queries then answer as for an empty zone
// without a log entry, while each operation warns once and does nothing.
TEST(ResourcesZone, AZoneItsOwnerNeverSetUpRefusesWorkAndReadsEmpty) {
    ZoneScene s;
    ResourcesZone* zone = s.GetScene().CreateGameObject("Loose")->AddComponent<ResourcesZone>();
    Resource* item = s.Item();
    const std::vector<std::string> warning{"Zone not isInitialized!"};
    {
        LogCapture log;
        EXPECT_EQ(zone->Capacity(), 0);
        EXPECT_EQ(zone->ObjectsCount(), 0);
        EXPECT_FALSE(zone->CanReceive());
        EXPECT_FALSE(zone->HasObject());
        EXPECT_TRUE(zone->ContainedObjects()->empty());
        EXPECT_EQ(log.Size(), 0u) << "the views are polled every frame and stay quiet";
    }
    Ref<IBaseResource> popped;
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"TryReceive", [&] { EXPECT_FALSE(zone->TryReceive(item)); }},
        {"TryPop", [&] { EXPECT_FALSE(zone->TryPop(popped)); }},
        {"SetCapacity", [&] { zone->SetCapacity(3); }},
        {"GetItemPosition", [&] { EXPECT_EQ(zone->GetItemPosition(), Vector3::Zero()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.call();
        EXPECT_EQ(log.Texts(LogLevel::Warning), warning);
    }
    // The refused TryReceive did not leave a slot reserved.
    EXPECT_EQ(zone->FliedInResourcesNumber(), 0);
}

// The check comes before a slot is reserved; otherwise the flight count would stay at 1 with
// nothing to land.
TEST(ResourcesZone, AMissingItemIsRefusedWithAWarning) {
    ZoneScene s;
    ResourcesZone* zone = s.Zone(3);
    LogCapture log;
    EXPECT_FALSE(zone->TryReceive(Ref<IBaseResource>()));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Object of type magicshop::IBaseResource is real null."});
    EXPECT_EQ(zone->FliedInResourcesNumber(), 0);
}

TEST(ResourcesZone, CapacityAndAcceptedKindsCanChangeAtRunTime) {
    ZoneScene s;
    ResourcesZone* zone = s.Zone(1);
    // Still flying when the next line runs: the reserved slot alone fills a capacity of 1.
    zone->TryReceive(s.Item());
    EXPECT_FALSE(zone->CanReceive());
    zone->SetCapacity(2);
    EXPECT_EQ(zone->Capacity(), 2);
    EXPECT_TRUE(zone->CanReceive());

    EXPECT_TRUE(zone->GetAcceptedMatchers()->empty());
    auto kinds = std::make_shared<std::vector<ResourceType>>(std::vector<ResourceType>{ResourceType("Herb")});
    zone->SetAcceptedResourceTypes(kinds);
    EXPECT_EQ(zone->GetAcceptedMatchers(), kinds) << "the list is taken, not copied";
    // Adding to the list after handing it over changes what the zone accepts, since both hold the
    // same one.
    kinds->push_back(ResourceType("Potion"));
    EXPECT_EQ(zone->GetAcceptedMatchers()->size(), 2u);
}

// Covers plain values, the accepted kinds, and a reference to a child object. The reference is the
// delicate one, because it has to point into the copy and not back to the prototype.
TEST(ResourcesZone, EditorSettingsTravelWithTemplateCopies) {
    ZoneScene s;
    GameObject* prototype = s.GetScene().CreateGameObject("Shelf");
    GameObject* center = s.GetScene().CreateGameObject("Center", prototype->transform());
    center->GetTransform().SetLocalPosition({0, 1, 0});
    auto* zone = prototype->AddComponent<BaseStorageZone>();
    zone->defaultPatternPreferences = UnitGrid(center->transform());
    zone->resourceJumpDuration = 0.35f;
    zone->SetAcceptedResourceTypes(
        std::make_shared<std::vector<ResourceType>>(std::vector<ResourceType>{ResourceType("Herb")}));
    auto shelfTemplate = ObjectTemplate::FromPrototype(*prototype);
    ASSERT_NE(shelfTemplate, nullptr);

    GameObject* copy = s.GetScene().Instantiate(*shelfTemplate);
    copy->GetTransform().SetPosition({20, 0, 0});
    auto* copied = copy->GetComponent<BaseStorageZone>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->resourceJumpDuration, 0.35f);
    ASSERT_EQ(copied->GetAcceptedMatchers()->size(), 1u);
    EXPECT_EQ((*copied->GetAcceptedMatchers())[0], ResourceType("Herb"));
    // Finds the child through the copy's own transform. A reference still aimed at the prototype's
    // center would place the copy's slots around the wrong shelf.
    EXPECT_EQ(copied->defaultPatternPreferences.center.Get(), copy->GetTransform().Find("Center"));
    EXPECT_EQ(copied->defaultPatternPreferences.xRowSize, 2);
    EXPECT_EQ(copied->defaultPatternPreferences.cellOffset, (Vector3{0.5f, 0.25f, 0}));
    // Contents and capacity are not editor settings, so the copy needs its own Init before it can
    // place slots.
    copied->Init(std::make_shared<ResourceList>(), 4);
    // The copy stands at x 20 with its center 1 above it, so slot 0 at (-0.5, 0, -1) becomes
    // (19.5, 1, -1).
    EXPECT_EQ(copied->GetItemPosition(0), (Vector3{19.5f, 1, -1}));
}

TEST(ResourcesZone, TheContractsReachTheZoneAndItsSubclassesOverrides) {
    ZoneScene s;
    ResourcesZone* delivery = s.Zone<BaseDeliveryZone>(2);
    CountingStorage* storage = s.Zone<CountingStorage>(2);
    // A delivery zone only takes items; a storage zone gives them out.
    EXPECT_EQ(delivery->GetGameObject().GetComponent<IResourceSender>(), nullptr);
    EXPECT_EQ(storage->GetGameObject().GetComponent<IResourceReceiver>(), nullptr);

    auto* receiver = delivery->GetGameObject().GetComponent<IResourceReceiver>();
    ASSERT_NE(receiver, nullptr);
    int received = 0;
    // Subscribes and receives through the contract alone, while the flight count is read from the
    // zone, which shows that both lead to the same object.
    receiver->ReceivedCallback().Subscribe([&] { ++received; });
    EXPECT_TRUE(receiver->CanReceive());
    EXPECT_TRUE(receiver->TryReceive(s.Item()));
    EXPECT_EQ(delivery->FliedInResourcesNumber(), 1);
    s.Land();
    EXPECT_EQ(received, 1);

    // The zone's own TryReceive still fills it, although the storage object offers no receiver
    // contract to others.
    storage->TryReceive(s.Item());
    s.Land();
    auto* sender = storage->GetGameObject().GetComponent<IResourceSender>();
    ASSERT_NE(sender, nullptr);
    EXPECT_TRUE(sender->HasObject());
    Ref<IBaseResource> popped;
    EXPECT_TRUE(sender->TryPop(popped));
    EXPECT_EQ(storage->pops, 1) << "the subclass's override answers the contract";
}
