/*
 * Checks the two kinds of counter on the screen: the coin label and the wallets of carried items.
 * Tests change the player record's observable values, or hand counts straight to a wallet, and
 * read the label text and visibility back. A tracker is looked up in the registry right after it
 * is added, while following the record starts with Init, so most tests build the scene, call Init
 * and then change a value. The last test drives the same path from a real backpack instead of
 * setting counts by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "game/player/PlayerBackpack.h"
#include "game/ui/ResourcesWalletTracker.h"
#include "game/ui/WalletTracker.h"
#include "tests/game/player_backpack/BackpackFixtures.h"
#include "tests/game/ui/UiFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::ui_test;

namespace {

constexpr const char* kPlayerDBNotFound = "Object of type magicshop::PlayerDB was not found in the Mediator.";

// Init is left to the caller, so a test can look at the label and the registry before the counter
// starts to follow the record.
WalletTracker* CoinCounter(UiScene& s) {
    GameObject* object = s.Object("Coins");
    auto* tracker = object->AddComponent<WalletTracker>();
    tracker->walletText.Reset(s.Label(object, "editor text"));
    return tracker;
}

}  // namespace

TEST(WalletTracker, ShowsTheCoinsAtInitAndEveryNewValue) {
    UiScene s;
    // The value is set before the counter exists, so the "7" below can only come from Init reading
    // the current value, not from a change event.
    s.playerDB->coins.SetValue(7);
    WalletTracker* tracker = CoinCounter(s);
    EXPECT_EQ(tracker->walletText->GetText(), "editor text") << "nothing is shown before Init";
    tracker->Init();
    EXPECT_EQ(tracker->walletText->GetText(), "7");
    // Zero and a negative value are shown as they are, and a large value gets no digit grouping:
    // the label must equal plain std::to_string output.
    for (int coins : {8, 0, 1234567, -3}) {
        s.playerDB->coins.SetValue(coins);
        EXPECT_EQ(tracker->walletText->GetText(), std::to_string(coins));
    }
}

TEST(WalletTracker, RegistersItselfReplacingAnEarlierCounter) {
    UiScene s;
    WalletTracker* first = CoinCounter(s);
    WalletTracker* found = nullptr;
    // Init has not been called here, so the counter must have registered itself when it was added.
    // Adding the second one below has to replace it, because this lookup yields a single
    // component.
    ASSERT_TRUE(MC::Instance()->GetSingleComponent<WalletTracker>(s.playerDB.get(), found));
    EXPECT_EQ(found, first);
    WalletTracker* second = CoinCounter(s);
    ASSERT_TRUE(MC::Instance()->GetSingleComponent<WalletTracker>(s.playerDB.get(), found));
    EXPECT_EQ(found, second);
}

TEST(WalletTracker, InitTwiceFollowsTheRecordOnceAndADestroyedCounterNotAtAll) {
    UiScene s;
    WalletTracker* tracker = CoinCounter(s);
    tracker->Init();
    tracker->Init();
    EXPECT_EQ(s.playerDB->coins.DataChanged.SubscriberCount(), 1u);
    s.GetScene().Destroy(&tracker->GetGameObject());
    s.Step();
    // The count is read after a frame has run, so the check holds whether the destroy acts at once
    // or at the end of the frame.
    EXPECT_EQ(s.playerDB->coins.DataChanged.SubscriberCount(), 0u);
    s.playerDB->coins.SetValue(3);  // would touch freed memory if still subscribed (ASan)
}

TEST(WalletTracker, WithoutAPlayerRecordTheRegistryReportsItAndTheLabelIsLeftAlone) {
    UiScene s(false);
    WalletTracker* tracker = CoinCounter(s);
    // The capture opens after the counter is built, so what it counts comes from Init.
    LogCapture log;
    tracker->Init();
    EXPECT_EQ(log.Count(LogLevel::Warning, kPlayerDBNotFound), 1);
    EXPECT_EQ(tracker->walletText->GetText(), "editor text");
}

// Counts handed to one wallet bound to two kinds, and what it shows after each.
TEST(ResourceWallet, ShowsTheTotalOfItsKindsAndHidesAtZeroOrLess) {
    UiScene s;
    ResourceWallet* wallet = s.Wallet(nullptr, {"Potion", "Elixir"});
    struct Step {
        const char* kind;
        int count;
        bool shown;
        const char* text;
    };
    // The wallet keeps one count per bound kind and shows their sum. Potion 1 and Elixir 2 give 3;
    // Potion 0 leaves 2; Elixir 0 makes the sum 0, which hides the wallet without rewriting the
    // text. The -1 is kept as a count and not raised to zero: with Elixir 4 the sum is 3, and only
    // when Potion goes back to 0 does it become 4.
    const std::vector<Step> steps = {
        {"Potion", 1, true, "1"},   {"Elixir", 2, true, "3"},  {"Herb", 5, true, "3"},  // not bound: ignored
        {"Potion", 0, true, "2"},   {"Elixir", 0, false, "2"},                          // hidden, text kept
        {"Potion", -1, false, "2"}, {"Elixir", 4, true, "3"},  {"Potion", 0, true, "4"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        wallet->SetResourceCount(ResourceType(steps[i].kind), steps[i].count);
        EXPECT_EQ(Shown(*wallet), steps[i].shown);
        EXPECT_EQ(TextOf(*wallet), steps[i].text);
    }
    EXPECT_TRUE(wallet->IsResourceTypeValidInWallet(ResourceType("Elixir")));
    EXPECT_FALSE(wallet->IsResourceTypeValidInWallet(ResourceType("Herb")));
    EXPECT_FALSE(wallet->IsResourceTypeValidInWallet(ResourceType()));
}

namespace {

// The carried-items counters: a Potion wallet, an inactive wallet for Elixir and Potion (bound
// later, so it shows Potion), and a Herb wallet two levels down.
struct CountersScene : UiScene {
    CountersScene() {
        GameObject* root = Object("Counters");
        potion = Wallet(root, {"Potion"});
        mixed = Wallet(root, {"Elixir", "Potion"});
        // Being inactive must not keep this wallet out of the tracker's map, since it is the one
        // that ends up with two of the three kinds.
        mixed->GetGameObject().SetActive(false);
        // The extra "Row" level makes the tracker search deeper than its direct children.
        herb = Wallet(Object("Row", root), {"Herb"});
        // The tracker comes last, when the wallets are in place and bound, because its map is made
        // from the wallets below it.
        tracker = root->AddComponent<ResourcesWalletTracker>();
    }

    ResourceWallet* potion;
    ResourceWallet* mixed;
    ResourceWallet* herb;
    ResourcesWalletTracker* tracker;
};

}  // namespace

TEST(ResourcesWalletTracker, MapsEveryKindOfTheWalletsBelowItInactiveOnesIncludedTheLaterWalletWinning) {
    CountersScene s;
    const auto& wallets = s.tracker->ResourceWallets();
    // Three wallets carry four bindings, but Potion is bound twice, so the map has three keys:
    // Potion, Elixir and Herb.
    ASSERT_EQ(wallets.size(), 3u);
    EXPECT_EQ(wallets.Find(ResourceType("Potion"))->Get(), s.mixed);
    EXPECT_EQ(wallets.Find(ResourceType("Elixir"))->Get(), s.mixed);
    EXPECT_EQ(wallets.Find(ResourceType("Herb"))->Get(), s.herb);
    ResourcesWalletTracker* found = nullptr;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent<ResourcesWalletTracker>(s.playerDB.get(), found));
    EXPECT_EQ(found, s.tracker);
}

TEST(ResourcesWalletTracker, InitShowsTheCarriedKindsAndHidesWalletsOfKindsNotCarried) {
    CountersScene s;
    // Only Herb is in the record when Init runs. Potion and Elixir have no count, so the mixed
    // wallet stays hidden and its text is not touched.
    s.playerDB->storedResourceAmounts.Set(ResourceType("Herb"), 2);
    s.tracker->Init();
    EXPECT_TRUE(Shown(*s.herb));
    EXPECT_EQ(TextOf(*s.herb), "2");
    EXPECT_FALSE(Shown(*s.mixed));
    EXPECT_EQ(TextOf(*s.mixed), "editor text");
    EXPECT_TRUE(Shown(*s.potion)) << "a wallet no kind maps to any more is left as the editor made it";
}

TEST(ResourcesWalletTracker, FollowsChangesAdditionsAndDeletionsOfTheCarriedCounts) {
    CountersScene s;
    ObservableDictionary<ResourceType, int>& amounts = s.playerDB->storedResourceAmounts;
    s.tracker->Init();

    // The mixed wallet starts inactive, so the first count of a kind mapped to it has to switch
    // its object on as well as write the text.
    amounts.Set(ResourceType("Potion"), 1);
    EXPECT_TRUE(Shown(*s.mixed));
    EXPECT_EQ(TextOf(*s.mixed), "1");
    amounts.Add(ResourceType("Elixir"), 2);
    EXPECT_EQ(TextOf(*s.mixed), "3") << "a wallet bound to two kinds shows their total";
    amounts.Set(ResourceType("Herb"), 4);
    EXPECT_EQ(TextOf(*s.herb), "4");

    // Removing a kind has to count as zero for it: of 1 Potion and 2 Elixir the wallet is left
    // with 2.
    amounts.Remove(ResourceType("Potion"));
    EXPECT_EQ(TextOf(*s.mixed), "2");
    // Clear announces each deletion while the counts are still there: they must read as gone.
    amounts.Clear();
    EXPECT_FALSE(Shown(*s.mixed));
    EXPECT_FALSE(Shown(*s.herb));
}

TEST(ResourcesWalletTracker, AKindNoWalletShowsIsReportedOnce) {
    CountersScene s;
    s.tracker->Init();
    LogCapture log;
    s.playerDB->storedResourceAmounts.Set(ResourceType("Coal"), 1);
    // The second count for the same kind must add no second warning, so the tracker has to
    // remember which kinds it has reported.
    s.playerDB->storedResourceAmounts.Set(ResourceType("Coal"), 2);
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "ResourcesWalletTracker: no ResourceWallet shows Coal; its carried count is not displayed."),
        1);
}

TEST(ResourcesWalletTracker, InitTwiceFollowsTheCountsOnceAndADestroyedTrackerNotAtAll) {
    CountersScene s;
    ObservableDictionary<ResourceType, int>& amounts = s.playerDB->storedResourceAmounts;
    s.tracker->Init();
    s.tracker->Init();
    // The record announces changed, added and deleted counts through separate events, so a double
    // subscription could slip into one of them alone; each is counted.
    EXPECT_EQ(amounts.ItemChangedCallback.SubscriberCount(), 1u);
    EXPECT_EQ(amounts.ItemAddedCallback.SubscriberCount(), 1u);
    EXPECT_EQ(amounts.ItemDeletedCallback.SubscriberCount(), 1u);
    s.GetScene().Destroy(&s.tracker->GetGameObject());
    s.Step();
    EXPECT_EQ(amounts.ItemChangedCallback.SubscriberCount(), 0u);
    EXPECT_EQ(amounts.ItemAddedCallback.SubscriberCount(), 0u);
    EXPECT_EQ(amounts.ItemDeletedCallback.SubscriberCount(), 0u);
}

TEST(ResourcesWalletTracker, WithoutAPlayerRecordTheRegistryReportsIt) {
    UiScene empty(false);
    GameObject* root = empty.Object("Counters");
    // A wallet is supplied so that the player record is the only thing the tracker lacks.
    empty.Wallet(root, {"Potion"});
    auto* lonely = root->AddComponent<ResourcesWalletTracker>();
    LogCapture log;
    lonely->Init();
    EXPECT_EQ(log.Count(LogLevel::Warning, kPlayerDBNotFound), 1);
}

// The whole road: the player's backpack keeps the carried counts, the counter shows them.
TEST(ResourcesWalletTracker, PickingUpTheFirstItemShowsTheWalletWithOneAndDroppingItHidesItAgain) {
    backpack_test::BackpackScene s;
    // The scene comes from the backpack fixtures here, so the interface components are registered
    // by hand before the wallet and the tracker are added.
    RegisterUiComponents();
    GameObject* root = s.GetScene().CreateGameObject("Counters");
    auto* wallet = s.GetScene().CreateGameObject("Wallet", root->transform())->AddComponent<ResourceWallet>();
    wallet->bindedResourceTypes = Kinds({"Potion"});
    wallet->walletCount.Reset(
        s.GetScene().CreateGameObject("Count", wallet->transform())->AddComponent<Text>());
    auto* tracker = root->AddComponent<ResourcesWalletTracker>();
    PlayerBackpack* backpack = s.ReadyBackpack<PlayerBackpack>(5);
    // Init runs with an empty backpack. The wallet was created active, so finding it hidden
    // afterwards shows that Init itself hides a wallet whose total is zero.
    tracker->Init();
    EXPECT_FALSE(Shown(*wallet)) << "carrying nothing of its kinds";

    ASSERT_TRUE(backpack->TryReceive(s.Item("Potion")));
    EXPECT_FALSE(Shown(*wallet)) << "an item counts when it lands";
    s.Land();
    EXPECT_TRUE(Shown(*wallet));
    EXPECT_EQ(TextOf(*wallet), "1");
    ASSERT_TRUE(backpack->TryReceive(s.Item("Potion")));
    s.Land();
    EXPECT_EQ(TextOf(*wallet), "2");

    Ref<IBaseResource> taken;
    // Leaving is counted at once, with no flight to wait for: the count drops from 2 to 1 straight
    // after the pop, and the next pop takes it to 0 and hides the wallet.
    ASSERT_TRUE(backpack->TryPop(ResourceType("Potion"), taken));
    EXPECT_EQ(TextOf(*wallet), "1");
    ASSERT_TRUE(backpack->TryPop(ResourceType("Potion"), taken));
    EXPECT_FALSE(Shown(*wallet));
}
