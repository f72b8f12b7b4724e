/*
 * Drives a CoinFillReceiver by hand-overs and stepped time, and checks what it counts at each
 * stage. A coin passes through two stages: TryReceiveCoin accepts it and lowers the remaining
 * amount at once, then its flight ends and the received event fires. The filled event belongs to
 * the last landing, not to the last hand-over. CoinScene supplies the pool and the clock, and
 * flights advance only when its harness steps. Init comes before the first hand-over in each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/coins/CoinFillReceiver.h"
#include "game/coins/CoinObjectCreator.h"
#include "tests/game/coins/CoinFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::coins_test;

namespace {

CoinReceiverConfig Flight(float seconds) {
    CoinReceiverConfig config;
    config.jumpDuration = seconds;
    return config;
}

// Counts the receiver's two events.
struct Counts {
    // The lambdas hold a pointer to this object, so it must stay at one address and outlive any
    // event the receiver raises. Copying is deleted below for the same reason: a copy would stay
    // at zero while the first object went on counting.
    explicit Counts(CoinFillReceiver& receiver) {
        receiver.ReceivedCallback().Subscribe(std::function<void()>([this] { ++received; }));
        receiver.CoinFilledCallback().Subscribe(std::function<void()>([this] { ++filled; }));
    }
    Counts(const Counts&) = delete;
    Counts& operator=(const Counts&) = delete;

    int received = 0;
    int filled = 0;
};

}  // namespace

TEST(CoinFillReceiver, CountsCoinsInTheAirAgainstTheTargetAndFillsOnTheLastLanding) {
    CoinScene s;
    Transform* center = s.Point("Center", {4, 0, 0});
    CoinObjectCreator creator(kCoinKind, s.Point("From", {0, 0, 0}));
    CoinFillReceiver site;
    site.Init(3, center, Flight(0.2f), 0);
    Counts counts(site);
    std::vector<int> remainingAtLanding;
    // Reads the amount from inside the event, so it shows the state a listener sees during a
    // landing and not the one left after the step.
    site.ReceivedCallback().Subscribe(
        std::function<void()>([&] { remainingAtLanding.push_back(site.RemainingCoinAmount()); }));

    std::vector<std::shared_ptr<CoinData>> coins;
    for (int i = 0; i < 3; ++i) {
        coins.push_back(creator.CreateCoinObject(1));
        EXPECT_TRUE(site.TryReceiveCoin(coins.back()));
        // After the pass with index i, i + 1 coins are in the air: 3 - 1 = 2, then 1, then 0, all
        // before any time has passed.
        EXPECT_EQ(site.RemainingCoinAmount(), 2 - i) << "a flying coin is already counted";
    }
    EXPECT_FALSE(site.CanReceive());
    std::shared_ptr<CoinData> extra = creator.CreateCoinObject(1);
    EXPECT_FALSE(site.TryReceiveCoin(extra)) << "no more coins than are missing";
    EXPECT_EQ(counts.received, 0) << "nothing lands before its flight ends";

    // 0.25 s outlasts the 0.2 s flight, and all three coins took off at the same moment, so one
    // call covers every landing.
    s.harness.StepSeconds(0.25);
    EXPECT_EQ(counts.received, 3);
    EXPECT_EQ(counts.filled, 1);
    EXPECT_EQ(remainingAtLanding, (std::vector<int>{0, 0, 0}))
        << "landing moves a coin from the air to the count";
    for (const auto& coin : coins) {
        EXPECT_TRUE(s.IsIdle(*coin)) << "a landed coin goes back to the pool";
        EXPECT_EQ(coin->CoinTransform()->Position(), (Vector3{4, 0, 0}));
    }
    // The refused coin was not taken over: it is still active and stays with whoever made it.
    EXPECT_FALSE(s.IsIdle(*extra));
}

TEST(CoinFillReceiver, StartsFromTheLandedAmountItIsGiven) {
    struct Case {
        int required, received;
        bool canReceive;
        int remaining;
    };
    for (const Case& c :
         std::vector<Case>{{10, 0, true, 10}, {10, 7, true, 3}, {10, 10, false, 0}, {0, 0, false, 0}}) {
        CoinScene s;
        CoinFillReceiver site;
        // The remaining amount is required minus received, so 10 and 7 leave 3. The cases 10/10
        // and 0/0 have nothing missing and must refuse coins from the start.
        site.Init(c.required, s.Point("Center", {}), Flight(0.1f), c.received);
        EXPECT_EQ(site.CanReceive(), c.canReceive) << c.required << "/" << c.received;
        EXPECT_EQ(site.RemainingCoinAmount(), c.remaining) << c.required << "/" << c.received;
    }
}

TEST(CoinFillReceiver, ALandingAfterTheCounterIsGoneStillReturnsTheCoin) {
    CoinScene s;
    CoinObjectCreator creator(kCoinKind, nullptr);
    auto site = std::make_shared<CoinFillReceiver>();
    site->Init(5, s.Point("Center", {1, 0, 0}), Flight(0.2f), 0);
    std::shared_ptr<CoinData> coin = creator.CreateCoinObject(1);
    ASSERT_TRUE(site->TryReceiveCoin(coin));
    // Drops the test's only reference while the coin is still flying, so the end of the flight
    // must not depend on the counter being alive.
    site.reset();
    s.harness.StepSeconds(0.25);
    EXPECT_TRUE(s.IsIdle(*coin));
}

TEST(CoinFillReceiver, ACoinIsPaidWhenHandedOverAndOneDestroyedInTheAirStaysPaid) {
    CoinScene s;
    CoinObjectCreator creator(kCoinKind, nullptr);
    CoinFillReceiver site;
    site.Init(3, s.Point("Center", {1, 0, 0}), Flight(0.2f), 0);
    Counts counts(site);
    int accepted = 0;
    site.AcceptedCallback().Subscribe(std::function<void()>([&] { ++accepted; }));
    std::shared_ptr<CoinData> lost = creator.CreateCoinObject(1);
    std::shared_ptr<CoinData> kept = creator.CreateCoinObject(1);
    ASSERT_TRUE(site.TryReceiveCoin(lost));
    ASSERT_TRUE(site.TryReceiveCoin(kept));
    EXPECT_EQ(accepted, 2) << "each hand-over is announced as it happens";
    // One frame lets the flights get under way, so the coin is destroyed in mid-air and not before
    // it started.
    s.harness.Step();
    s.GetScene().Destroy(lost->CoinSceneObject());
    s.harness.StepSeconds(0.25);
    EXPECT_EQ(counts.received, 1) << "only the coin that arrived lands";
    EXPECT_EQ(counts.filled, 0);
    // Three required less two hand-overs is 1, although only one coin landed. Giving the lost coin
    // back to the count would make this 2 and charge the sender again.
    EXPECT_EQ(site.RemainingCoinAmount(), 1) << "the sender paid both coins";
    EXPECT_TRUE(site.CanReceive());
}

TEST(CoinFillReceiver, RefusesACoinWithoutSceneObject) {
    CoinScene s;
    CoinFillReceiver site;
    site.Init(2, s.Point("Center", {}), Flight(0.2f), 0);
    auto broken = std::make_shared<CoinData>(nullptr, 1);
    EXPECT_FALSE(site.TryReceiveCoin(broken));
    // A refusal must leave the count alone, or the site would look one coin fuller than it is.
    EXPECT_EQ(site.RemainingCoinAmount(), 2);
}
