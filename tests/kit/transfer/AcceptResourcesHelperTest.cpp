/*
 * Checks the helper that pulls items from senders one at a time and flies them to an anchor.
 * Starting a transfer runs a first pass at once, then a routine repeats passes after a wait set by
 * the cadence. In a pass the veto is asked, an item is popped, put on the flying list and, on
 * landing, moved to the items list. Routines are recorded per sender, while flights go on
 * independently of them. Time advances only when the harness steps, so the tests compare pop times
 * on a simulated clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "kit/transfer/AcceptResourcesHelper.h"
#include "kit/zones/BaseStorageZone.h"
#include "tests/kit/transfer/TransferFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::transfer_test;

namespace {

// The frame is short beside the waits of 0.2 to 0.5 s, so the one-frame tolerance cannot blur
// steps of 0.05 s.
constexpr float kFrame = 0.01f;

// The gaps between consecutive times.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

// Each gap is the expected wait, or at most one frame longer (a wait ends on a frame).
void ExpectGaps(const std::vector<double>& times, const std::vector<double>& expected) {
    std::vector<double> gaps = Gaps(times);
    // More gaps than expected are accepted, fewer are not. A fatal failure here leaves just this
    // function, not the calling test.
    ASSERT_GE(gaps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GE(gaps[i], expected[i] - 1e-6) << "gap " << i;
        EXPECT_LT(gaps[i], expected[i] + kFrame + 1e-6) << "gap " << i;
    }
}

// Member order matters: the sender needs the scene, and the helper needs the scene's host, lists
// and anchor. Destruction runs in reverse, so the helper goes before the scene it points into.
struct Accepting {
    TransferScene s{kFrame};
    FakeSender sender{s.GetScene()};
    // The cadence starts at 0.5 s, loses 0.05 s per moved item and stops at 0.2 s.
    AcceptResourcesHelper helper{s.host, Cadence(0.5f, 0.05f, 0.2f), s.items, s.flying, s.anchor};

    void Stock(int count) {
        for (int i = 0; i < count; ++i) sender.items.push_back(s.Item());
    }
};

}  // namespace

TEST(AcceptResourcesHelper, WaitsShrinkByTheStepDownToTheMinimumOnlyWithIncrementalTransfer) {
    struct Case {
        bool incremental;
        std::vector<double> gaps;
    };
    // After one item the wait is 0.5 - 0.05 = 0.45, and after six it is 0.5 - 0.30 = 0.20, where
    // it stays. The eight incremental gaps add up to 2.35 s, which fits in the 2.5 s stepped below
    // even if each ends a frame late.
    const Case cases[] = {
        {true, {0.45, 0.40, 0.35, 0.30, 0.25, 0.20, 0.20, 0.20}},
        {false, {0.5, 0.5, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.incremental ? "incremental" : "steady");
        Accepting a;
        a.Stock(12);
        a.helper.UseIncrementalTransfer = c.incremental;
        a.helper.StartTransfer(&a.sender, false);
        // Nothing has been stepped yet, so this pop happened inside StartTransfer itself.
        ASSERT_EQ(a.sender.popTimes.size(), 1u) << "the first item moves at once";
        a.s.harness.StepSeconds(2.5);
        EXPECT_DOUBLE_EQ(a.sender.popTimes[0], 0.0);
        ExpectGaps(a.sender.popTimes, c.gaps);
    }
}

TEST(AcceptResourcesHelper, PassesThatMoveNothingDoNotSpeedTheTransferUp) {
    Accepting a;
    a.helper.UseIncrementalTransfer = true;
    a.helper.StartTransfer(&a.sender, false);
    // The passes fall at about 0, 0.5 and 1.0 s, and the next one comes near 1.5 s, after the
    // stock arrives. Had empty passes counted as moved items, the waits would already have shrunk.
    a.s.harness.StepSeconds(1.2);  // three empty passes
    a.Stock(3);
    a.s.harness.StepSeconds(1.5);
    ASSERT_EQ(a.sender.popTimes.size(), 3u);
    // The first item waited for a pass at the full cadence; the next waits are those after 1, 2 items.
    EXPECT_NEAR(a.sender.popTimes[0], 1.5, 3 * kFrame + 1e-6);  // three waits, each may end a frame late
    ExpectGaps(a.sender.popTimes, {0.45, 0.40});
}

TEST(AcceptResourcesHelper, StartingARunningTransferChangesNothingUnlessItRestarts) {
    Accepting a;
    a.Stock(10);
    a.helper.UseIncrementalTransfer = true;
    a.helper.StartTransfer(&a.sender, false);
    a.s.harness.StepSeconds(0.9);  // items at 0, 0.45, 0.85
    ASSERT_EQ(a.sender.popTimes.size(), 3u);
    // The handle is copied, so the first routine can still be queried after the restart replaces
    // its record.
    RoutineHandle first = a.helper.Routines().Find(&a.sender)->handle;

    a.helper.StartTransfer(&a.sender, false);
    EXPECT_EQ(a.sender.popTimes.size(), 3u);
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(a.helper.Routines().size(), 1u);

    a.helper.StartTransfer(&a.sender, true);
    EXPECT_FALSE(first.IsRunning());
    ASSERT_EQ(a.sender.popTimes.size(), 4u) << "a restart moves an item at once";
    a.s.harness.StepSeconds(0.5);
    ASSERT_EQ(a.sender.popTimes.size(), 5u);
    // A count carried over would make this wait 0.5 - 4 * 0.05 = 0.30 s, so 0.45 shows that the
    // restart set it back to zero.
    ExpectGaps({a.sender.popTimes[3], a.sender.popTimes[4]}, {0.45});  // counting from 0 again
}

TEST(AcceptResourcesHelper, AnItemFliesToTheMovingAnchorAndJoinsTheListWhenItLands) {
    Accepting a;
    Resource* item = a.s.Item("Potion", {-2, 0, 0});
    a.sender.items.push_back(item);
    std::vector<std::string> order;
    // The three subscribers check the lists at the moment of the event: neither holds the item at
    // the start, the flying list does next, and by acceptance it has changed lists.
    a.helper.ResourceAcceptStartedCallback.Subscribe([&](Ref<IBaseResource> it) {
        EXPECT_EQ(it.Get(), item);
        EXPECT_TRUE(a.s.flying->empty()) << "raised before it flies";
        order.push_back("started");
    });
    a.helper.ResourceFlyingStartedCallback.Subscribe([&](Ref<IBaseResource>) {
        EXPECT_EQ(a.s.flying->size(), 1u);
        order.push_back("flying");
    });
    a.helper.ResourceAcceptedCallback.Subscribe([&](Ref<IBaseResource>) {
        EXPECT_EQ(a.s.items->size(), 1u);
        EXPECT_TRUE(a.s.flying->empty());
        order.push_back("accepted");
    });

    a.helper.StartTransfer(&a.sender, false);
    ASSERT_EQ(a.s.flying->size(), 1u);
    EXPECT_EQ((*a.s.flying)[0].Get(), item);
    EXPECT_TRUE(a.s.items->empty());
    a.s.harness.StepSeconds(0.05);
    a.s.owner->GetTransform().SetPosition({0, 0, 4});  // the anchor moves while the item flies
    a.s.harness.StepSeconds(0.04);
    // At 0.09 s the item is still flying, and by 0.14 s it must have landed. The anchor moved
    // after takeoff, so the landing checks below fail if the target was fixed at the start.
    EXPECT_TRUE(a.s.items->empty()) << "still in the air";

    a.s.harness.StepSeconds(0.05);
    ASSERT_EQ(a.s.items->size(), 1u);
    EXPECT_EQ((*a.s.items)[0].Get(), item);
    EXPECT_TRUE(a.s.flying->empty());
    Vector3 landed = item->GetTransform().Position();
    Vector3 anchor = a.s.anchor->Position();
    EXPECT_NEAR(landed.x, anchor.x, 1e-4f);
    EXPECT_NEAR(landed.z, anchor.z, 1e-4f);
    EXPECT_EQ(order, (std::vector<std::string>{"started", "flying", "accepted"}));
}

TEST(AcceptResourcesHelper, TheVetoIsAskedBeforeEveryItemAndARefusalSkipsThePass) {
    Accepting a;
    a.Stock(5);
    int asked = 0;
    bool allow = false;
    a.helper.SetCheckCanExecuteDelegate([&](ISender<IBaseResource>* sender) {
        EXPECT_EQ(sender, &a.sender);
        ++asked;
        return allow;
    });
    EXPECT_TRUE(a.helper.IsCheckDelegateInited());
    // Refused passes at about 0, 0.5 and 1.0 s give three questions by 1.05 s. A refusal does not
    // end the routine, so once allowed, the pass near 1.5 s moves an item without a new start.
    a.helper.StartTransfer(&a.sender, false);
    a.s.harness.StepSeconds(1.05);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(a.sender.popTimes.empty());
    allow = true;
    a.s.harness.StepSeconds(0.5);
    EXPECT_EQ(a.sender.popTimes.size(), 1u);
    a.helper.ClearCheckCanExecuteDelegate();
    EXPECT_FALSE(a.helper.IsCheckDelegateInited());
}

TEST(AcceptResourcesHelper, StoppedTransfersLeaveTheirFlyingItemsToLand) {
    Accepting a;
    FakeSender other(a.s.GetScene());
    a.Stock(3);
    other.items.push_back(a.s.Item("Herb"));
    other.items.push_back(a.s.Item("Herb"));
    a.helper.StartTransfer(&a.sender, false);
    a.helper.StartTransfer(&other, false);
    EXPECT_EQ(a.helper.Routines().size(), 2u);
    // Each start popped one item at once, and both senders share the same flying list.
    EXPECT_EQ(a.s.flying->size(), 2u);

    a.helper.StopTransfer(&other);
    EXPECT_EQ(a.helper.Routines().size(), 1u);
    a.helper.StopTransfer(&other);  // not recorded any more: nothing
    a.helper.StopAllOperations();
    EXPECT_TRUE(a.helper.Routines().empty());
    a.s.harness.StepSeconds(1.0);
    EXPECT_EQ(a.s.items->size(), 2u) << "both flights landed";
    // One pop per sender after a full second shows that no further pass ran, although the flights
    // already under way were completed.
    EXPECT_EQ(a.sender.popTimes.size(), 1u);
    EXPECT_EQ(other.popTimes.size(), 1u);
}

TEST(AcceptResourcesHelper, AnItemDestroyedInFlightLeavesTheFlightList) {
    Accepting a;
    Resource* item = a.s.Item();
    a.sender.items.push_back(item);
    int accepted = 0;
    a.helper.ResourceAcceptedCallback.Subscribe([&](Ref<IBaseResource>) { ++accepted; });
    a.helper.StartTransfer(&a.sender, false);
    // One frame puts the flight under way before its item is destroyed; the 0.3 s afterwards
    // outlast the flight.
    a.s.harness.Step();
    a.s.GetScene().Destroy(&item->GetGameObject());
    a.s.harness.StepSeconds(0.3);
    EXPECT_TRUE(a.s.flying->empty());
    EXPECT_TRUE(a.s.items->empty());
    EXPECT_EQ(accepted, 0);
}

TEST(AcceptResourcesHelper, ADestroyedSenderEndsItsRoutine) {
    Accepting a;
    GameObject* shelf = a.s.GetScene().CreateGameObject("Shelf");
    auto* zone = shelf->AddComponent<BaseStorageZone>();
    // The list is empty, so the routine has nothing to move and just waits between passes. A real
    // zone is used because destroying its game object also destroys the sender.
    zone->Init(std::make_shared<ResourceList>(), 4);
    a.helper.StartTransfer(zone, false);
    // Copied before the zone is destroyed, as neither the zone pointer nor a lookup by it should
    // be needed later.
    RoutineHandle routine = a.helper.Routines().Find(zone)->handle;
    ASSERT_TRUE(routine.IsRunning());
    a.s.GetScene().Destroy(shelf);
    // Longer than the 0.5 s wait, so the routine gets to a pass after its sender is gone.
    a.s.harness.StepSeconds(0.6);
    EXPECT_FALSE(routine.IsRunning());
}

TEST(AcceptResourcesHelper, DeactivatingTheContainerStopsTheRoutinesAndAStartResumesThem) {
    Accepting a;
    a.Stock(6);
    a.helper.StartTransfer(&a.sender, false);
    a.s.owner->SetActive(false);
    a.s.harness.StepSeconds(1.2);
    EXPECT_EQ(a.sender.popTimes.size(), 1u);
    a.s.owner->SetActive(true);
    // No frame is stepped after reactivation, so the second pop comes from this call. It works
    // without the restart flag because the earlier routine is no longer running.
    a.helper.StartTransfer(&a.sender, false);
    EXPECT_EQ(a.sender.popTimes.size(), 2u);
}

TEST(AcceptResourcesHelper, AMissingCadenceIsReportedAndTheDefaultsApply) {
    TransferScene s;
    // Has to exist before the helper, since the warning is raised during construction.
    LogCapture log;
    AcceptResourcesHelper helper(s.host, nullptr, s.items, s.flying, s.anchor);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Object is null."), 1);
    PaymentConfig defaults;
    // The expected wait is read from a default-built config, so the test does not depend on a
    // particular number.
    EXPECT_FLOAT_EQ(helper.CalculateCooldown(3), defaults.DefaultCooldownTime());
}

TEST(AcceptResourcesHelper, AStartFromInsideTheFirstPassFindsTheTransferRunning) {
    Accepting a;
    a.Stock(5);
    int starts = 0;
    // This event is raised during the first pass, while the outer StartTransfer is still on the
    // stack. The nested call must find the transfer already running; otherwise it would move
    // another item, raise the event again and run on through the five in stock.
    a.helper.ResourceAcceptStartedCallback.Subscribe([&](Ref<IBaseResource>) {
        ++starts;
        a.helper.StartTransfer(&a.sender, false);
    });
    a.helper.StartTransfer(&a.sender, false);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(a.sender.popTimes.size(), 1u);
    ASSERT_NE(a.helper.Routines().Find(&a.sender), nullptr);
    EXPECT_TRUE(a.helper.Routines().Find(&a.sender)->handle.IsRunning());
}
