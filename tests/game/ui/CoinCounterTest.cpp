#include <gtest/gtest.h>

#include <memory>

#include "game/coins/CoinData.h"
#include "game/coins/CoinReceiverConfig.h"
#include "game/coins/PlayerCoinReceiver.h"
#include "game/ui/WalletTracker.h"
#include "tests/game/ui/UiFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::ui_test;

// Coins collected by the player: each landing adds to the wallet, and the counter follows.
TEST(WalletTracker, EveryCoinLandingAtThePlayerShowsTheNewWallet) {
    UiScene s;
    s.playerDB->coins.SetValue(4);
    GameObject* hud = s.Object("Coins");
    auto* tracker = hud->AddComponent<WalletTracker>();
    tracker->walletText.Reset(s.Label(hud));
    tracker->Init();

    GameObject* player = s.Object("Player");
    PlayerCoinReceiver wallet;
    CoinReceiverConfig config;
    config.jumpDuration = 0.3f;
    wallet.Init(player->transform(), config);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tracker->walletText->GetText(), "4") << "coins count when they land";
        GameObject* coin = s.Object("Coin");
        coin->GetTransform().SetPosition({0, 0, 5});
        ASSERT_TRUE(wallet.TryReceiveCoin(std::make_shared<CoinData>(coin, 1)));
        s.harness.StepSeconds(0.2);
    }
    // 0.4 s: the first coin landed at 0.3 s, the second is still in the air.
    EXPECT_EQ(tracker->walletText->GetText(), "5");
    EXPECT_EQ(s.playerDB->coins.Value(), 6) << "the flying coin is in the saved wallet already";
    s.harness.StepSeconds(0.15);
    EXPECT_EQ(tracker->walletText->GetText(), "6");

    // A coin destroyed on its way is still the player's: the counter shows it at once.
    GameObject* lost = s.Object("Coin");
    ASSERT_TRUE(wallet.TryReceiveCoin(std::make_shared<CoinData>(lost, 1)));
    EXPECT_EQ(tracker->walletText->GetText(), "6");
    s.GetScene().Destroy(lost);
    s.harness.Step();
    EXPECT_EQ(tracker->walletText->GetText(), "7");
    EXPECT_EQ(s.playerDB->coinsArriving.Value(), 0);
}
