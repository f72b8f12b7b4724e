/*
 * Drives the sending of items from an owner's list to a receiver, both directly through
 * single-send calls and over time through StartTransfer with the scene clock stepped by hand. The
 * tests set the fake receiver's `room` and `accept` answers, let the helper search the list for an
 * accepted kind, and then read what the receiver was offered and what remains in the list. An item
 * the receiver turns down also appears in `got`, so that list shows offers and not completed
 * sends. Items are compared by pointer, because several of them share a kind and a name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "kit/transfer/FindResourceStrategies.h"
#include "kit/transfer/SendResourcesHelper.h"
#include "tests/kit/transfer/TransferFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::transfer_test;

namespace {

// The timed checks express their tolerance in this frame length, since a pass can only happen on a
// frame.
constexpr float kSendFrame = 0.01f;

// Member order matters: the receiver and the helper are built from `s`, so it must be declared
// first, which also makes it the last to be destroyed. The receiver takes potions only, so a herb
// serves as the item that does not match.
struct Sending {
    TransferScene s{kSendFrame};
    FakeReceiver receiver{s.GetScene(), {ResourceType("Potion")}};
    SendResourcesHelper helper{s.host, Cadence(0.5f, 0.05f, 0.2f), s.items};

    // List order is the order of the calls, which is what makes "oldest" and "newest" meaningful
    // in the tests.
    Resource* Own(const std::string& kind) {
        Resource* item = s.Item(kind);
        s.items->push_back(item);
        return item;
    }
};

}  // namespace

// The list ends up as potion, herb, potion, destroyed potion, empty entry, at indices 0 to 4. A
// backward search for a potion therefore has to pass over 4 and 3 before it answers 2.
TEST(FindResourceStrategies, SearchesFromEitherEndForALiveItemOfAnAcceptedKind) {
    TransferScene s;
    auto list = std::make_shared<ResourceList>();
    Resource* deadPotion = s.Item("Potion");
    for (Resource* item : {s.Item("Potion"), s.Item("Herb"), s.Item("Potion"), deadPotion})
        list->push_back(item);
    list->push_back(Ref<IBaseResource>());  // an empty entry
    // Destroying the object after it was listed leaves its entry in place, so the search itself
    // has to notice that the item is dead.
    s.GetScene().Destroy(&deadPotion->GetGameObject());
    FindResourceStrategies strategies(list);

    struct Case {
        FindResourceStrategyType direction;
        std::vector<ResourceType> types;
        bool found;
        int index;
    };
    const std::vector<ResourceType> potion{ResourceType("Potion")};
    const Case cases[] = {
        {FindResourceStrategyType::Forward, potion, true, 0},
        {FindResourceStrategyType::Backward, potion, true, 2},
        {FindResourceStrategyType::Forward, {ResourceType("Book"), ResourceType("Herb")}, true, 1},
        {FindResourceStrategyType::Backward, {ResourceType("Herb")}, true, 1},
        {FindResourceStrategyType::Forward, {ResourceType("Book")}, false, -1},
        {FindResourceStrategyType::Backward, {}, false, -1},
        {static_cast<FindResourceStrategyType>(0), potion, false, 0},
    };
    for (const Case& c : cases) {
        // 99 is no expected answer, so the check below proves that the index is written on failure
        // too: -1 when nothing matches, 0 for a direction that is neither of the two.
        int index = 99;
        EXPECT_EQ(strategies.TryFindIndex(c.direction, c.types, index), c.found);
        EXPECT_EQ(index, c.index) << static_cast<int>(c.direction);
    }
}

// The waits shrink by 0.05 s with each counted pass: 0.45, 0.40, then 0.35, which gives the pass
// times noted below. The potion arrives at 0.5 s, just after the second pass, and so leaves with
// the third.
TEST(SendResourcesHelper, EveryPassWithRoomCountsEvenWhenNoItemMatched) {
    Sending a;
    a.helper.UseIncrementalTransfer = true;
    a.Own("Herb");
    a.helper.StartTransfer(&a.receiver, false);  // passes at 0, 0.45, 0.85, 1.20
    a.s.harness.StepSeconds(0.5);
    Resource* potion = a.Own("Potion");
    a.s.harness.StepSeconds(0.5);
    ASSERT_EQ(a.receiver.got.size(), 1u);
    EXPECT_EQ(a.receiver.got[0].Get(), potion);
    // Sent at the third pass (0.85 s), not at 1.0 s as it would be had the empty passes not counted.
    EXPECT_NEAR(a.receiver.times[0], 0.85, 2 * kSendFrame + 1e-6);
    ASSERT_EQ(a.s.items->size(), 1u) << "the herb stays";
}

// The wait stays at the full 0.5 s while the receiver has no room, and starts to shrink only after
// a pass that found room.
TEST(SendResourcesHelper, PassesWithoutRoomDoNotCount) {
    Sending a;
    a.helper.UseIncrementalTransfer = true;
    a.receiver.room = false;
    a.helper.StartTransfer(&a.receiver, false);
    a.s.harness.StepSeconds(1.2);  // passes at 0, 0.5, 1.0, all without room
    // One question for each pass: the receiver is not asked again during the waits.
    EXPECT_EQ(a.receiver.roomQuestions, 3);
    a.receiver.room = true;
    a.Own("Potion");
    a.Own("Potion");
    a.s.harness.StepSeconds(0.8);  // 1.5, then the wait after one pass: 0.45 → 1.95
    ASSERT_EQ(a.receiver.times.size(), 2u);
    // Comparing the two sends with each other leaves out any delay built up before the first one,
    // so one frame of slack is enough.
    EXPECT_NEAR(a.receiver.times[1] - a.receiver.times[0], 0.45, kSendFrame + 1e-6);
}

// The first event comes while the item is still listed and not yet offered; the second comes once
// the receiver has it. Both handlers check that state from inside the call, where a wrong order
// would show.
TEST(SendResourcesHelper, OneSendHandsOverTheFoundItemBetweenItsTwoEvents) {
    Sending a;
    // With the herb at index 0, a forward send has to skip it and remove index 1, which leaves the
    // herb and the second potion in order.
    Resource* herb = a.Own("Herb");
    Resource* first = a.Own("Potion");
    Resource* second = a.Own("Potion");
    std::vector<std::string> order;
    EventToken pre = a.helper.ResourcePreSentCallback.Subscribe(
        [&](Ref<IBaseResource> item, SendResourcesHelper::Receiver* to) {
            EXPECT_EQ(to, &a.receiver);
            EXPECT_EQ(a.s.items->size(), 3u) << "still the owner's";
            EXPECT_TRUE(a.receiver.got.empty());
            order.push_back("pre:" + item->gameObject()->Name());
        });
    EventToken sent = a.helper.ResourceSentCallback.Subscribe([&](Ref<IBaseResource> item) {
        EXPECT_EQ(a.receiver.got.size(), 1u);
        order.push_back("sent:" + item->gameObject()->Name());
    });

    EXPECT_TRUE(a.helper.TrySendOne(a.receiver));
    ASSERT_EQ(a.receiver.got.size(), 1u);
    EXPECT_EQ(a.receiver.got[0].Get(), first) << "forward: the oldest potion";
    // Both potions have the same name, so this proves the order of the events; the pointer check
    // above tells which potion went.
    EXPECT_EQ(order, (std::vector<std::string>{"pre:Potion", "sent:Potion"}));
    ASSERT_EQ(a.s.items->size(), 2u);
    EXPECT_EQ((*a.s.items)[0].Get(), herb);
    EXPECT_EQ((*a.s.items)[1].Get(), second);
    // Both handlers assume a first send: one expects `got` to be empty and the other expects one
    // entry. Left subscribed, they would fail on the backward send below.
    a.helper.ResourcePreSentCallback.Unsubscribe(pre);
    a.helper.ResourceSentCallback.Unsubscribe(sent);

    a.helper.SetFindResourceStrategyType(FindResourceStrategyType::Backward);
    Resource* newest = a.Own("Potion");
    EXPECT_TRUE(a.helper.TrySendOne(a.receiver));
    EXPECT_EQ(a.receiver.got.back().Get(), newest) << "backward: the newest potion";
}

// Forward offers index 0 and backward index 2, so a refused item put back at the wrong end would
// change the order checked here.
TEST(SendResourcesHelper, AnItemTheReceiverRefusesStaysInItsPlaceWithItsOwner) {
    for (FindResourceStrategyType direction :
         {FindResourceStrategyType::Forward, FindResourceStrategyType::Backward}) {
        Sending a;
        a.helper.SetFindResourceStrategyType(direction);
        Resource* first = a.Own("Potion");
        Resource* herb = a.Own("Herb");
        Resource* last = a.Own("Potion");
        int sent = 0;
        a.helper.ResourceSentCallback.Subscribe([&](Ref<IBaseResource>) { ++sent; });
        // Only the answer of TryReceive changes; `room` stays true, so the item really is offered
        // and then turned down.
        a.receiver.accept = false;
        EXPECT_FALSE(a.helper.TrySendOne(a.receiver)) << "the receiver's answer";
        ASSERT_EQ(a.receiver.got.size(), 1u);
        EXPECT_EQ(a.receiver.got[0].Get(), direction == FindResourceStrategyType::Forward ? first : last);
        ASSERT_EQ(a.s.items->size(), 3u) << "the refused item is still the owner's";
        EXPECT_EQ((*a.s.items)[0].Get(), first);
        EXPECT_EQ((*a.s.items)[1].Get(), herb);
        EXPECT_EQ((*a.s.items)[2].Get(), last);
        EXPECT_EQ(sent, 0) << "nothing was sent";
    }
}

// Three controls are tried in turn on the same pair of items: a veto on the receiver, a veto on
// the found item, and a replacement of the kinds searched for. Each is lifted before the next, so
// a refusal has one cause.
TEST(SendResourcesHelper, VetoesAndTheKindFilterDecideWhatMayLeave) {
    Sending a;
    Resource* potion = a.Own("Potion");
    Resource* herb = a.Own("Herb");

    bool receiverAllowed = false;
    // The flag is captured by reference, so changing it later changes the answer without setting
    // the delegate again.
    a.helper.SetCheckCanExecuteDelegate([&](SendResourcesHelper::Receiver*) { return receiverAllowed; });
    EXPECT_FALSE(a.helper.TrySendOne(a.receiver));
    receiverAllowed = true;

    // The potion is the only item of an accepted kind, so vetoing it leaves nothing to send.
    a.helper.SetCheckingBeforeResourceSentDelegate(
        [&](const Ref<IBaseResource>& item) { return item.Get() != potion; });
    EXPECT_TRUE(a.helper.IsCheckingBeforeResourceSentDelegateSet());
    EXPECT_FALSE(a.helper.TrySendOne(a.receiver));
    EXPECT_EQ(a.s.items->size(), 2u) << "the vetoed item stays";
    a.helper.ClearCheckingBeforeResourceSentDelegate();

    // The filter replaces the receiver's kinds for the search.
    a.helper.SetValidateCalculatedResourceTypesDelegate([](const std::vector<ResourceType>& kinds) {
        EXPECT_EQ(kinds.size(), 1u);
        return std::vector<ResourceType>{ResourceType("Herb")};
    });
    EXPECT_TRUE(a.helper.TrySendOne(a.receiver));
    ASSERT_EQ(a.receiver.got.size(), 1u);
    EXPECT_EQ(a.receiver.got[0].Get(), herb);
    EXPECT_EQ(a.receiver.types->size(), 1u) << "the receiver's own list is untouched";
    a.helper.ClearValidateCalculatedResourceTypesDelegate();
    // With the filter gone the receiver's own kinds apply again, and the potion that was passed
    // over goes out.
    EXPECT_TRUE(a.helper.TrySendOne(a.receiver));
    EXPECT_EQ(a.receiver.got[1].Get(), potion);
}

// With one item in the list 0 is the only valid index, so -1 and 1 are the nearest misses on
// either side. Each gives its own warning and offers nothing.
TEST(SendResourcesHelper, AnIndexOutsideTheListIsReported) {
    Sending a;
    a.Own("Potion");
    LogCapture log;
    EXPECT_FALSE(a.helper.TrySendAt(-1, a.receiver));
    EXPECT_FALSE(a.helper.TrySendAt(1, a.receiver));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Index can not be less than zero."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "The index must not be greater than last list index."), 1);
    EXPECT_TRUE(a.receiver.got.empty());
    // The same item can still be sent, so the two refusals left the list as it was.
    EXPECT_TRUE(a.helper.TrySendAt(0, a.receiver));
}

// The fixture's first list stays empty, so a send can succeed only if the search has moved to the
// second list.
TEST(SendResourcesHelper, AListGivenLaterIsTheOneSearched) {
    Sending a;
    auto other = std::make_shared<ResourceList>();
    Resource* item = a.s.Item("Potion");
    other->push_back(item);
    a.helper.RequiredInit(a.s.host, Cadence(0.5f, 0.05f, 0.2f), other);
    // Compares the shared pointers: the search works on the caller's list itself, not on a copy
    // with equal contents.
    EXPECT_EQ(a.helper.Strategies().ResourcesList(), other);
    EXPECT_TRUE(a.helper.TrySendOne(a.receiver));
    EXPECT_TRUE(other->empty());
}
