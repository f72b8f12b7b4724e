/*
 * Checks how a cashbox pays out coins that are partly lying on its stack and partly only counted.
 * Before each coin the sender asks whether anything is saved and whether more is saved than shown:
 * if so it makes a fresh coin at the anchor, otherwise it takes the top one from the shared list.
 * Each sent coin lowers the saved count, which decides the next choice. With the cadence used here
 * the first coin leaves at once and the gaps then shrink from 0.45 s by 0.05 s each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "game/coins/CashboxRoutineSender.h"
#include "game/coins/CoinObjectCreator.h"
#include "tests/game/coins/CoinFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::coins_test;

namespace {

// Stands in for the cashbox coin stack: a saved count, the visible coins bottom first, and the
// sender wired to them as the stack wires its own.
class TestCoinStack : public Component {
public:
    TestCoinStack() { RequestFrameCalls(0); }

    void Setup(CoinScene& s, int saved, int visible) {
        savedCoins = saved;
        anchor = s.Point("StackAnchor", {0, 0, 5});
        CoinObjectCreator layer(kCoinKind, nullptr);
        for (int i = 0; i < visible; ++i) {
            std::shared_ptr<CoinData> coin = layer.CreateCoinObject(1);
            coin->CoinTransform()->SetPosition({static_cast<float>(i), 0.2f, 5});
            // Laid flat on purpose: the rotation's w is then about 0.71, so a w of 1 at the
            // receiver shows that the sender turned the coin upright.
            coin->CoinTransform()->SetRotation(Quaternion::Euler(90, 0, 0));
            stack->push_back(coin);
        }
        // Both conditions read the live values at the time of the call, so coins that land during
        // a payout are taken into account.
        sender.Init(
            this, stack, anchor, Cadence(0.5f, 0.05f, 0.1f), [this] { return savedCoins > 0; },
            [this] { return static_cast<int>(stack->size()) < savedCoins; },
            [this](const std::shared_ptr<CoinData>& coin) { freed.push_back(coin); });
        // Without this the saved count would stay above the number shown, and the sender would
        // make fresh coins forever.
        sender.SentCallback().Subscribe(std::function<void()>([this] { --savedCoins; }));
    }

    // A customer's coin lands on the stack.
    void Land(CoinScene& s) {
        std::shared_ptr<CoinData> coin = CoinObjectCreator(kCoinKind, nullptr).CreateCoinObject(1);
        stack->push_back(coin);
        // Count and list grow together, so a landed coin does not change how many coins are saved
        // but not shown.
        ++savedCoins;
        (void)s;
    }

    int savedCoins = 0;
    Transform* anchor = nullptr;
    std::shared_ptr<CoinList> stack = std::make_shared<CoinList>();
    std::vector<std::shared_ptr<CoinData>> freed;
    CashboxRoutineSender sender;
};

}  // namespace

TEST(CashboxRoutineSender, MakesFreshCoinsWhileMoreAreSavedThanShownThenTakesTheTopCoin) {
    CoinScene s;
    auto* stack = s.GetScene().CreateGameObject("Stack")->AddComponent<TestCoinStack>();
    stack->Setup(s, 25, 20);
    // A copy, since the sender removes coins from the shared list and the test still has to
    // recognise them.
    std::vector<std::shared_ptr<CoinData>> shown = *stack->stack;
    CountingReceiver player;

    stack->sender.StartSendMoney(&player);
    // The first coin goes at 0 s and four more after these gaps, the fifth at 1.5 s; the rest is
    // slack. The saved count falls from 25 to 20 and now equals the coins shown, so the next one
    // comes from the stack.
    s.harness.StepSeconds(0.45 + 0.4 + 0.35 + 0.3 + 0.025);
    ASSERT_EQ(player.coins.size(), 5u);
    for (const auto& coin : player.coins) {
        EXPECT_EQ(coin->CoinTransform()->Position(), (Vector3{0, 0, 5})) << "made at the stack's anchor";
        for (const auto& lying : shown) EXPECT_NE(coin, lying);
    }
    EXPECT_EQ(stack->stack->size(), 20u) << "the stack is untouched";
    EXPECT_EQ(stack->savedCoins, 20);
    EXPECT_EQ(stack->freed.size(), 5u) << "the send action runs for every coin";

    // The next gap is 0.25 s, which puts the sixth coin at 1.75 s, within the 1.775 s passed by
    // now.
    s.harness.StepSeconds(0.25);
    ASSERT_EQ(player.coins.size(), 6u);
    EXPECT_EQ(player.coins.back(), shown.back()) << "from now on the top coin goes first";
    EXPECT_EQ(stack->freed.back(), shown.back());
    EXPECT_EQ(stack->stack->size(), 19u);
    Quaternion rotation = player.coins.back()->CoinTransform()->Rotation();
    EXPECT_NEAR(rotation.w, 1.0f, 1e-5f) << "a coin leaves the stack upright";
    EXPECT_EQ(stack->savedCoins, 19);
}

TEST(CashboxRoutineSender, AtAnEmptyStackWaitsForTheNextCoinAndStartsSlowlyAgain) {
    CoinScene s;
    auto* stack = s.GetScene().CreateGameObject("Stack")->AddComponent<TestCoinStack>();
    stack->Setup(s, 3, 3);
    CountingReceiver player;
    stack->sender.StartSendMoney(&player);
    // The three coins are gone after 0.85 s. The remaining time shows that an empty stack does not
    // end the sending.
    s.harness.StepSeconds(2.0);
    ASSERT_EQ(player.coins.size(), 3u);
    EXPECT_TRUE(stack->sender.IsSending()) << "it keeps waiting for coins";

    stack->Land(s);
    stack->Land(s);
    s.harness.Step();
    ASSERT_EQ(player.coins.size(), 4u) << "the next coin leaves on the next frame";
    double first = player.times.back();
    s.harness.StepSeconds(1.0);
    ASSERT_EQ(player.coins.size(), 5u);
    // Had the cadence carried on from before the wait, this gap would be 0.35 s instead.
    EXPECT_NEAR(player.times.back() - first, 0.45, 0.011) << "the cadence starts over from the default";
    EXPECT_EQ(stack->savedCoins, 0);
    EXPECT_TRUE(stack->stack->empty());
}

TEST(CashboxRoutineSender, EndsWhenTheReceiverTakesNoMoreAndStopsOnDemand) {
    CoinScene s;
    auto* stack = s.GetScene().CreateGameObject("Stack")->AddComponent<TestCoinStack>();
    stack->Setup(s, 10, 10);
    // Takes two coins and then no more, which ends the sending by itself, unlike an empty stack.
    CountingReceiver full(2);
    stack->sender.StartSendMoney(&full);
    s.harness.StepSeconds(1.5);
    EXPECT_EQ(full.coins.size(), 2u);
    EXPECT_FALSE(stack->sender.IsSending());

    CountingReceiver player;
    stack->sender.StartSendMoney(&player);
    // Coins leave at 0 s and 0.45 s, and the third would follow at 0.85 s. Stopping now must
    // cancel it.
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(player.coins.size(), 2u);
    stack->sender.StopSendMoney(&player);
    s.harness.StepSeconds(2.0);
    EXPECT_EQ(player.coins.size(), 2u);
    // 10 coins less two for each receiver. Count and stack agree, so neither way of ending lost a
    // coin on the way.
    EXPECT_EQ(stack->savedCoins, 6);
    EXPECT_EQ(stack->stack->size(), 6u);
}
