#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/base/LogCapture.h"
#include "tests/game/coins/CoinFixtures.h"
#include "tests/game/customers/CustomerFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::customers_test;

TEST(CashboxQueue, MoreCustomersThanPointsWaitTheirTurnAndAreAllServed) {
    ShopScene::Options options;
    options.queuePoints = 2;
    options.maxNpcCount = 4;
    options.spawnTime = 0.5f;
    ShopScene s(options);
    s.Produce(Potion());
    LogCapture log;
    s.Start();
    s.Stock(*s.potionShelf, kPotionKind, 8);
    // Nobody serves yet: two customers hold the points, two wait where they stand.
    ASSERT_TRUE(s.StepUntil([&] { return s.CashboxModel()->WaitingCount() == 2; }, 40));
    EXPECT_EQ(log.Count(LogLevel::Error, CashboxTransactionModel::NoFreePoints), 2);
    const auto& points = s.CashboxModel()->PointDatas();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FALSE(points[0].IsFree());
    EXPECT_FALSE(points[1].IsFree());
    std::set<ITransactionActor*> queued{points[0].actor.Get(), points[1].actor.Get()};
    s.harness.StepSeconds(3);
    EXPECT_EQ(s.levelDB->cashboxCoins, 0);

    // The shopkeeper arrives: all four are served in turn, 6 coins each, and leave.
    s.KeeperAtCashbox();
    ASSERT_TRUE(s.StepUntil([&] { return s.levelDB->cashboxCoins == 6; }, 20));
    // After the head is served the second moves up and the first waiting customer takes point 1.
    ASSERT_TRUE(s.StepUntil([&] { return s.CashboxModel()->WaitingCount() == 1; }, 2));
    EXPECT_EQ(queued.count(points[0].actor.Get()), 1u) << "the second in line is at the head now";
    EXPECT_EQ(queued.count(points[1].actor.Get()), 0u) << "a waiting customer claimed the freed point";
    ASSERT_TRUE(s.StepUntil([&] { return s.levelDB->cashboxCoins == 24; }, 60));
    EXPECT_EQ(s.CashboxModel()->WaitingCount(), 0u);
    // Nobody was refused for ever: every customer who came was served.
    s.manager->SwitchSpawnActivity(false);
    ASSERT_TRUE(s.StepUntil([&] { return s.manager->Npcs().empty(); }, 30));
    EXPECT_EQ(s.levelDB->cashboxCoins % 6, 0);
}

TEST(CashboxQueue, WithoutTheShopkeeperTheHeadWaitsAndServiceStartsWhenHeComes) {
    ShopScene s;
    s.Produce(Potion());
    s.Start();
    s.Stock(*s.potionShelf, kPotionKind, 2);
    ASSERT_TRUE(s.StepUntil([&] { return !s.manager->Npcs().empty(); }, 3));
    Npc* customer = s.LiveNpcs().front();
    ASSERT_TRUE(s.StepUntil([&] { return customer->ResourceData()->Count() == 0; }, 20));
    s.harness.StepSeconds(10);
    EXPECT_EQ(customer->Backpack()->GetResourceCount(Potion()), 2) << "nothing is packed without him";
    EXPECT_EQ(s.levelDB->cashboxCoins, 0);

    s.KeeperAtCashbox();
    s.harness.StepSeconds(0.05);
    s.KeeperLeavesCashbox();  // packing goes on once started
    ASSERT_TRUE(s.StepUntil([&] { return s.levelDB->cashboxCoins == 6; }, 10));
}

TEST(CashboxCoinStack, SavedCoinsAreLaidOutUpToTheVisibleCountAndLateCoinsGoBackToThePool) {
    ShopScene::Options options;
    options.maxVisualCoins = 4;
    ShopScene s(options);
    s.levelDB->cashboxCoins = 6;
    s.Start();
    ASSERT_EQ(s.coinStack->ContainedCoins()->size(), 4u) << "six saved, four shown";
    std::set<std::pair<int, int>> places;
    for (const auto& coin : *s.coinStack->ContainedCoins()) {
        Vector3 p = coin->CoinTransform()->Position();
        places.insert({static_cast<int>(p.x * 100), static_cast<int>(p.y * 100 + p.z * 10000)});
        EXPECT_LT(Quaternion::Angle(coin->CoinTransform()->Rotation(), Quaternion::Euler(90, 0, 0)), 0.1f);
    }
    EXPECT_EQ(places.size(), 4u) << "each coin in a slot of its own";

    // A customer's coin landing on the full stack counts and disappears into the pool.
    CoinObjectCreator creator(kCoinKind, nullptr);
    std::shared_ptr<CoinData> late = creator.CreateCoinObject(1);
    ASSERT_TRUE(s.coinStack->TryReceiveCoin(late));
    EXPECT_EQ(s.levelDB->cashboxCoins, 7) << "counted when handed over";
    s.harness.StepSeconds(0.3);
    EXPECT_EQ(s.levelDB->cashboxCoins, 7);
    EXPECT_EQ(s.coinStack->ContainedCoins()->size(), 4u);
    EXPECT_FALSE(late->CoinSceneObject()->ActiveSelf()) << "back in the pool";

    // The player collects: the three coins the stack does not show come fresh, then the top coin.
    coins_test::CountingReceiver player;
    std::shared_ptr<CoinData> top = s.coinStack->ContainedCoins()->back();
    s.coinStack->StartSendMoney(&player);
    ASSERT_TRUE(s.StepUntil([&] { return player.coins.size() == 4; }, 5));
    EXPECT_EQ(player.coins.back(), top);
    EXPECT_EQ(s.coinStack->ContainedCoins()->size(), 3u);
    EXPECT_EQ(s.levelDB->cashboxCoins, 3);

    // A freed slot is taken again by the next payment coin, which stays on the stack.
    std::shared_ptr<CoinData> next = creator.CreateCoinObject(1);
    s.coinStack->StopSendMoney(&player);
    ASSERT_TRUE(s.coinStack->TryReceiveCoin(next));
    s.harness.StepSeconds(0.3);
    EXPECT_EQ(s.coinStack->ContainedCoins()->back(), next);
    EXPECT_TRUE(next->CoinSceneObject()->ActiveSelf());
    EXPECT_EQ(s.levelDB->cashboxCoins, 4);
}

TEST(CashboxCoinStack, APaymentCoinIsSavedOnTheStackFromItsHandOverEvenIfCollectedOnItsWay) {
    ShopScene s;
    s.Start();
    CoinObjectCreator creator(kCoinKind, nullptr);
    std::shared_ptr<CoinData> paid = creator.CreateCoinObject(1);
    ASSERT_TRUE(s.coinStack->TryReceiveCoin(paid));
    // A save while the coin flies must find it: the customer who paid it is not saved.
    EXPECT_EQ(s.levelDB->cashboxCoins, 1) << "counted when handed over";
    EXPECT_TRUE(s.coinStack->ContainedCoins()->empty()) << "not on the stack before it lands";

    // The player standing at the stack takes it while it is still in the air.
    coins_test::CountingReceiver player;
    s.coinStack->StartSendMoney(&player);
    ASSERT_TRUE(s.StepUntil([&] { return player.coins.size() == 1; }, 1));
    EXPECT_EQ(s.levelDB->cashboxCoins, 0);
    s.harness.StepSeconds(0.3);
    EXPECT_TRUE(s.coinStack->ContainedCoins()->empty()) << "the stack never shows more than is saved";
    EXPECT_FALSE(paid->CoinSceneObject()->ActiveSelf()) << "its picture went back to the pool";
    EXPECT_EQ(player.coins.size(), 1u);
}
