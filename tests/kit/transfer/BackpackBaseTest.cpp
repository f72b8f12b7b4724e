/*
 * Checks the carrier and, beneath it, the helper that joins accepting and sending. Accepting moves
 * items from a sender into the carrier's list, and sending hands them from that same list to a
 * receiver. Subclass checks can refuse either direction, and starting a direction again restarts
 * its routine. Init must come first, because it supplies the host, lists, anchor and cadence. Most
 * of the tests use real zones, so item counts are read from the zones themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "kit/transfer/BackpackBase.h"
#include "kit/transfer/ResourcesTransferHelper.h"
#include "kit/zones/BaseDeliveryZone.h"
#include "kit/zones/BaseStorageZone.h"
#include "kit/zones/ZonesRegistration.h"
#include "tests/kit/transfer/TransferFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::transfer_test;

namespace {

// A carrier that refuses what its flags say.
class GatedBackpack : public BackpackBase {
public:
    bool acceptAllowed = true;
    bool sendAllowed = true;
    int acceptQuestions = 0;
    bool CheckCanAccept(Sender*) override {
        // Counts refused questions too, so a test can tell how many passes ran when nothing moved.
        ++acceptQuestions;
        return acceptAllowed;
    }
    bool CheckCanSend(Receiver*) override { return sendAllowed; }
};

// A shelf holding `count` potions and a delivery zone for potions, both real zones.
struct Shop {
    TransferScene s;
    BaseStorageZone* shelf = nullptr;
    BaseDeliveryZone* counter = nullptr;
    // Declared last, so it is destroyed before the scene and zones it refers to.
    GatedBackpack backpack;

    explicit Shop(int count) {
        // Registers the zone components before any zone is added to an object.
        RegisterZoneComponents();
        shelf = s.GetScene().CreateGameObject("Shelf")->AddComponent<BaseStorageZone>();
        shelf->Init(std::make_shared<ResourceList>(), 10);
        // Items go straight into the shelf's list, so stocking it involves no transfer and takes
        // no simulated time.
        for (int i = 0; i < count; ++i) shelf->ContainedObjects()->push_back(s.Item());
        counter = s.GetScene().CreateGameObject("Counter")->AddComponent<BaseDeliveryZone>();
        counter->GetTransform().SetPosition({0, 0, 6});
        counter->Init(std::make_shared<ResourceList>(), 10);
        counter->SetAcceptedResourceTypes(
            std::make_shared<std::vector<ResourceType>>(1, ResourceType("Potion")));
        BackpackPreferences prefs;
        prefs.anchor.Reset(s.anchor);
        // Default and minimum are both 0.2 s with a zero step, so the pace is the same however
        // many items have moved.
        prefs.paymentConfig.Reset(Cadence(0.2f, 0.0f, 0.2f, 0.1f));
        backpack.Init(s.host, prefs, s.items, s.flying);
    }
};

}  // namespace

TEST(BackpackBase, CarriesItemsFromAStorageZoneToADeliveryZone) {
    Shop shop(3);
    shop.backpack.StartResourceAccepting(shop.shelf);
    shop.s.harness.StepSeconds(0.75);  // items at 0, 0.2, 0.4, each landing 0.1 s later
    EXPECT_EQ(shop.shelf->ObjectsCount(), 0);
    EXPECT_EQ(shop.s.items->size(), 3u);
    EXPECT_TRUE(shop.s.flying->empty());

    // Without this the accept routine would keep polling the empty shelf while the carrier sends.
    shop.backpack.StopAllOperations();
    shop.backpack.StartResourceSending(shop.counter);
    shop.s.harness.StepSeconds(1.0);
    EXPECT_TRUE(shop.s.items->empty());
    EXPECT_EQ(shop.counter->ObjectsCount(), 3);
}

TEST(BackpackBase, TheSubclassChecksDecideAndStartingAlwaysRestarts) {
    Shop shop(4);
    shop.backpack.acceptAllowed = false;
    shop.backpack.StartResourceAccepting(shop.shelf);
    shop.s.harness.StepSeconds(0.5);
    EXPECT_EQ(shop.shelf->ObjectsCount(), 4);
    // Passes at about 0, 0.2 and 0.4 s ask three times within 0.5 s, and each refusal leaves the
    // shelf at four.
    EXPECT_EQ(shop.backpack.acceptQuestions, 3);

    shop.backpack.acceptAllowed = true;
    shop.backpack.StartResourceAccepting(shop.shelf);
    EXPECT_EQ(shop.shelf->ObjectsCount(), 3) << "a restart takes an item at once";
    // Even with a transfer running, a new start takes an item at once: the shelf goes from 4 to 3
    // to 2. One routine remains because the restart replaces the sender's record instead of adding
    // another.
    shop.backpack.StartResourceAccepting(shop.shelf);
    EXPECT_EQ(shop.shelf->ObjectsCount(), 2);
    EXPECT_EQ(shop.backpack.TransferHelper()->GetAcceptResourcesHelper().Routines().size(), 1u);

    shop.backpack.StopResourceAccepting(shop.shelf);
    shop.s.harness.StepSeconds(0.5);
    // Half a second would have been enough for two more passes, so the unchanged count shows that
    // the stop took effect.
    EXPECT_EQ(shop.shelf->ObjectsCount(), 2);

    shop.backpack.sendAllowed = false;
    shop.backpack.StartResourceSending(shop.counter);
    shop.s.harness.StepSeconds(0.5);
    // The carrier does have something to send here, so the counter stays empty because of the
    // refusal.
    EXPECT_EQ(shop.counter->ObjectsCount(), 0);
    shop.backpack.StopResourceSending(shop.counter);
    EXPECT_TRUE(shop.backpack.TransferHelper()->GetSendResourcesHelper().Routines().empty());
}

TEST(BackpackBase, OperationsBeforeInitAreRefused) {
    TransferScene s;
    FakeSender sender(s.GetScene());
    BackpackBase backpack;
    LogCapture log;
    backpack.StartResourceAccepting(&sender);
    backpack.StopAllOperations();
    // One warning comes from each of the two calls, and neither creates a helper.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Object is null."), 2);
    EXPECT_EQ(backpack.TransferHelper(), nullptr);
}

TEST(ResourcesTransferHelper, RaisesItsHelpersFiveEventsAgainInOrder) {
    TransferScene s;
    FakeSender sender(s.GetScene());
    FakeReceiver receiver(s.GetScene(), {ResourceType("Potion")});
    sender.items.push_back(s.Item());
    ResourcesTransferHelper helper(s.host, Cadence(0.2f, 0, 0.2f, 0.1f), s.items, s.flying, s.anchor);
    std::vector<std::string> order;
    helper.ResourceAcceptStartedCallback.Subscribe(
        [&](Ref<IBaseResource>) { order.push_back("acceptStarted"); });
    helper.ResourceFlyingStartedCallback.Subscribe(
        [&](Ref<IBaseResource>) { order.push_back("flyingStarted"); });
    helper.ResourceAcceptedCallback.Subscribe([&](Ref<IBaseResource>) { order.push_back("accepted"); });
    helper.ResourcePreSentCallback.Subscribe([&](Ref<IBaseResource>, ResourcesTransferHelper::Receiver* to) {
        EXPECT_EQ(to, &receiver);
        order.push_back("preSent");
    });
    helper.ResourceSentCallback.Subscribe([&](Ref<IBaseResource>) { order.push_back("sent"); });

    helper.StartResourceAccepting(&sender, false);
    // Longer than the 0.1 s flight but shorter than the 0.2 s wait, so the item lands before a
    // second pass is due.
    s.harness.StepSeconds(0.15);
    helper.StopResourceAccepting(&sender);
    helper.StartResourceSending(&receiver, false);
    // No frame is stepped between this start and stop, so both sending events and the hand-over
    // happen inside the start call.
    helper.StopResourceSending(&receiver);
    EXPECT_EQ(order,
              (std::vector<std::string>{"acceptStarted", "flyingStarted", "accepted", "preSent", "sent"}));
    EXPECT_EQ(receiver.got.size(), 1u);
    // Both helpers work on the same lists.
    EXPECT_EQ(helper.GetAcceptResourcesHelper().ResourcesList(), s.items);
    // These compare the list pointers, not their contents. Sharing one list is what makes an
    // accepted item available for sending without another step.
    EXPECT_EQ(helper.GetSendResourcesHelper().ResourcesList(), s.items);
}
