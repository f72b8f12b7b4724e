/*
 * Follows a coin from its making to its sending. CoinObjectCreator takes an object from the pool
 * and wraps it in CoinData, and CoinRoutineSender offers such coins to one receiver at a time,
 * with waits set by the payment config. A send ends when the receiver is full, refuses a coin or
 * is deleted, when the can-send test fails, or when it is stopped. The first coin leaves inside
 * StartSendMoney and later ones need the harness to step, so the tests compare game-time stamps
 * with the cooldowns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "game/coins/CoinObjectCreator.h"
#include "game/coins/CoinRoutineSender.h"
#include "tests/game/coins/CoinFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::coins_test;

namespace {

// Turns n stamps into n - 1 gaps; the gap at index i lies between coins i and i + 1, counted from
// zero. Starting at 1 makes an empty or one-element list give no gaps.
std::vector<double> Intervals(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

}  // namespace

TEST(CoinData, WithoutSceneObjectLogsTheErrorAndHoldsNothing) {
    CoinScene s;
    CoinData coin(nullptr, 1);
    // The error comes from the constructor, before any accessor is called. The log size checked at
    // the end proves that neither the accessors nor ReturnToPool add a second message.
    EXPECT_EQ(s.harness.GetLog().Count(LogLevel::Error, "Coin object created with null gameobject inside"),
              1);
    EXPECT_EQ(coin.CoinSceneObject(), nullptr);
    EXPECT_EQ(coin.CoinTransform(), nullptr);
    EXPECT_EQ(coin.Value(), 1);
    coin.ReturnToPool();  // nothing to return, nothing logged
    EXPECT_EQ(s.harness.GetLog().Size(), 1u);
}

TEST(CoinObjectCreator, TakesAPooledCoinAndPutsItAtTheAnchor) {
    CoinScene s;
    Transform* anchor = s.Point("Anchor", {3, 1, -2});
    CoinObjectCreator creator(kCoinKind, anchor);
    std::shared_ptr<CoinData> coin = creator.CreateCoinObject(1);
    ASSERT_NE(coin->CoinSceneObject(), nullptr);
    EXPECT_TRUE(coin->CoinSceneObject()->ActiveSelf()) << "handed out of the pool";
    EXPECT_EQ(coin->CoinTransform()->Position(), (Vector3{3, 1, -2}));
    EXPECT_EQ(coin->Value(), 1);
    coin->ReturnToPool();
    EXPECT_TRUE(s.IsIdle(*coin));

    // Without an anchor the coin stays where the pool left it.
    s.GetScene().DestroyImmediate(anchor->gameObject());
    // The creator still holds the anchor it was built with, now destroyed. It must notice that and
    // hand out a coin without touching the anchor or logging.
    std::shared_ptr<CoinData> again = creator.CreateCoinObject(1);
    ASSERT_NE(again->CoinSceneObject(), nullptr);
    EXPECT_TRUE(s.harness.GetLog().Messages().empty());
}

TEST(CoinRoutineSender, FirstCoinLeavesAtOnceThenTheWaitsShrinkToTheMinimum) {
    CoinScene s;
    s.harness.Step();
    CoinRoutineSender sender;
    // The config reads: base wait 0.5 s, 0.05 s less after each coin, never below 0.1 s.
    sender.Init(s.Holder(), s.Point("Anchor", {}), Cadence(0.5f, 0.05f, 0.1f), [] { return true; });
    int sent = 0;
    sender.SentCallback().Subscribe(std::function<void()>([&] { ++sent; }));
    // Room for 11 coins gives ten gaps, one for each expected wait below.
    CountingReceiver receiver(11);
    double start = Time::GameTime();

    sender.StartSendMoney(&receiver);
    ASSERT_EQ(receiver.times.size(), 1u) << "the first coin leaves inside the call";
    EXPECT_DOUBLE_EQ(receiver.times[0], start);
    // The ten waits add up to 2.4 s, so 4 s leaves ample time for a twelfth coin to show up if the
    // full receiver did not end the send.
    s.harness.StepSeconds(4.0);

    ASSERT_EQ(receiver.times.size(), 11u);
    // The wait after coin n is 0.5 - 0.05 * n, held at 0.1 or above. Coin 1 gives 0.45, coin 8
    // gives exactly 0.1, and coin 10 would give 0 but stays at 0.1.
    std::vector<double> expected = {0.45, 0.4, 0.35, 0.3, 0.25, 0.2, 0.15, 0.1, 0.1, 0.1};
    std::vector<double> gaps = Intervals(receiver.times);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(gaps[i], expected[i], 0.011) << "after coin " << i + 1;
    EXPECT_EQ(sent, 11);
    EXPECT_FALSE(sender.IsSending()) << "the full receiver ended the send";
    // CalculateCooldown takes the number of coins already sent, counted from 1, so n pairs with
    // the expected value at n - 1. No frame rounding is involved here, hence the much tighter
    // tolerance.
    for (int n = 1; n <= 10; ++n) EXPECT_NEAR(sender.CalculateCooldown(n), expected[n - 1], 1e-6);
}

TEST(CoinRoutineSender, TheCanSendTestEndsTheSend) {
    CoinScene s;
    CoinRoutineSender sender;
    int allowed = 2;
    sender.Init(s.Holder(), nullptr, Cadence(0.1f, 0, 0.1f), [&] { return allowed > 0; });
    // Each coin sent uses up one permission, so two coins leave and the test then fails before a
    // third is made.
    sender.SentCallback().Subscribe(std::function<void()>([&] { --allowed; }));
    CountingReceiver receiver;
    sender.StartSendMoney(&receiver);
    s.harness.StepSeconds(1.0);
    EXPECT_EQ(receiver.times.size(), 2u);
    EXPECT_FALSE(sender.IsSending());
    // Permission returns without a new StartSendMoney, which tells an ended send apart from one
    // that is merely waiting.
    allowed = 5;
    s.harness.StepSeconds(1.0);
    EXPECT_EQ(receiver.times.size(), 2u) << "an ended send does not come back by itself";
}

TEST(CoinRoutineSender, OneReceiverAtATimeAndStopNamesTheCurrentOne) {
    CoinScene s;
    CoinRoutineSender sender;
    sender.Init(s.Holder(), nullptr, Cadence(0.1f, 0, 0.1f), [] { return true; });
    CountingReceiver first, second;

    sender.StartSendMoney(&first);
    // With a steady 0.1 s wait, coins leave at 0, 0.1 and 0.2 s, which makes three within 0.25 s.
    s.harness.StepSeconds(0.25);
    size_t firstCount = first.times.size();
    EXPECT_EQ(firstCount, 3u);
    sender.StartSendMoney(&second);
    s.harness.StepSeconds(0.25);
    EXPECT_EQ(first.times.size(), firstCount) << "starting a new send stops the old one";
    EXPECT_EQ(second.times.size(), 3u) << "and the new one starts at once";

    // A stop counts only if it names the receiver being served. The second send is 0.25 s old
    // here, and the next 0.2 s add its coins at 0.3 and 0.4 s, making five.
    sender.StopSendMoney(&first);
    s.harness.StepSeconds(0.2);
    EXPECT_EQ(second.times.size(), 5u) << "stopping another receiver changes nothing";
    sender.StopSendMoney(&second);
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(second.times.size(), 5u);
    EXPECT_FALSE(sender.IsSending());
    sender.StopSendMoney(&second);  // nothing running: nothing happens
    sender.StopAllSendings();
}

TEST(CoinRoutineSender, TheFirstRegisteredCreatorStaysTheSingleOne) {
    CoinScene s;
    CoinRoutineSender first, second;
    first.Init(s.Holder(), s.Point("A", {1, 0, 0}), Cadence(0.1f, 0, 0.1f), nullptr);
    // Both senders run the same Init in the same scene, so the second finds a creator already
    // registered and must leave it in place.
    second.Init(s.Holder(), s.Point("B", {2, 0, 0}), Cadence(0.1f, 0, 0.1f), nullptr);
    std::shared_ptr<CoinObjectCreator> registered;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(&s.GetScene(), registered));
    EXPECT_EQ(registered, first.CoinCreator());
    EXPECT_NE(second.CoinCreator(), nullptr) << "each sender still makes its coins with its own";
    EXPECT_EQ(second.CoinCreator()->spawnAnchor->Position(), (Vector3{2, 0, 0}));
}

TEST(CoinRoutineSender, AReceiverDeletedDuringTheSendEndsIt) {
    CoinScene s;
    CoinRoutineSender sender;
    sender.Init(s.Holder(), nullptr, Cadence(0.1f, 0, 0.1f), [] { return true; });
    auto receiver = std::make_unique<CountingReceiver>();
    sender.StartSendMoney(receiver.get());
    s.harness.StepSeconds(0.15);
    // The sender was given a plain pointer, and its next coin is due at 0.2 s, shortly after this
    // deletion. It has to learn that the receiver is gone before using that pointer.
    receiver.reset();
    s.harness.StepSeconds(0.3);
    EXPECT_FALSE(sender.IsSending());
    CountingReceiver next;
    sender.StartSendMoney(&next);  // the gone receiver is not touched when its send is replaced
    EXPECT_EQ(next.times.size(), 1u);
}

TEST(CoinRoutineSender, ACoinThatCannotFlyIsNotCountedAsSent) {
    CoinScene s;
    CoinRoutineSender sender;
    CoinSenderConfig config = Cadence(0.1f, 0, 0.1f);
    config.coinPoolObjectType = PooledObjectType::MagicBook;  // not in the pool
    sender.Init(s.Holder(), nullptr, config, [] { return true; });
    int sent = 0;
    sender.SentCallback().Subscribe(std::function<void()>([&] { ++sent; }));
    CountingReceiver receiver;
    // The pool has no object of this kind, so the coin wraps null and the receiver refuses it. The
    // single error counted below shows that no second coin was tried during the half second.
    sender.StartSendMoney(&receiver);
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(receiver.times.empty());
    EXPECT_FALSE(sender.IsSending()) << "the send ends instead of losing coin after coin";
    EXPECT_EQ(s.harness.GetLog().Count(LogLevel::Error, "Coin object created with null gameobject inside"),
              1);
}

TEST(CoinRoutineSender, AConfigWithoutCadenceWarnsAndUsesTheDefaults) {
    CoinScene s;
    CoinRoutineSender sender;
    CoinSenderConfig config;
    // The config holds no payment settings and the can-send test is empty. Init must accept both:
    // an empty test does not hold coins back, as the two coins received below show.
    sender.Init(s.Holder(), nullptr, config, nullptr);
    EXPECT_EQ(s.harness.GetLog().Count(LogLevel::Warning, CoinRoutineSender::NoPaymentConfig), 1);
    PaymentConfig defaults;
    // Compares with a freshly built PaymentConfig instead of fixed numbers, so the check still
    // holds if the default values change.
    EXPECT_FLOAT_EQ(sender.CalculateCooldown(3), defaults.CooldownAfter(3));
    CountingReceiver receiver(2);
    sender.StartSendMoney(&receiver);
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(receiver.times.size(), 2u);
}
