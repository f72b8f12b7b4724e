/*
 * Checks the player's coin component in both directions against the wallet in PlayerDB. Paying
 * takes a coin off the wallet as it is sent, and collecting adds one as it is handed over, so the
 * wallet never waits for a landing. A payment begins only once the player has stood still for the
 * required time, which the event hub's joystick calls control, and then runs until the wallet is
 * empty, the site is full or the player leaves. MakePlayer has to run Init before the component
 * will send or accept coins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/debug/DM.h"
#include "core/debug/DebugRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/coins/CoinFillReceiver.h"
#include "game/coins/CoinObjectCreator.h"
#include "game/coins/PlayerCoinAggregator.h"
#include "tests/game/coins/CoinFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::coins_test;

namespace {

// Shared by the set-up and by the timing checks, so both move together if it changes.
constexpr float kStayTime = 0.5f;

// The player's coin component on a player object with its coin anchor one unit up, set up as the
// player's set-up does.
PlayerCoinAggregator* MakePlayer(CoinScene& s, int coins, Vector3 at = {}) {
    // The starting amount is set before a WalletLog is attached, so the log holds only the changes
    // made by the test itself.
    s.playerDB->coins.SetValue(coins);
    GameObject* player = s.GetScene().CreateGameObject("Player");
    player->GetTransform().SetPosition(at);
    auto* aggregator = player->AddComponent<PlayerCoinAggregator>();
    // Being a child of the player, the anchor moves along with it; the test with a walking player
    // relies on that.
    aggregator->coinAnchor = s.Point("CoinAnchor", at + Vector3{0, 1, 0}, player->transform());
    aggregator->coinSenderConfig = Cadence(0.5f, 0.05f, 0.1f);
    aggregator->coinRecieverConfig.jumpDuration = 0.2f;
    aggregator->requiredStayTime = kStayTime;
    // Comes last, once the anchor, both configs and the stay time are in place.
    aggregator->Init();
    return aggregator;
}

// A building site's counter, missing `missing` coins.
std::shared_ptr<CoinFillReceiver> Site(CoinScene& s, int missing) {
    auto site = std::make_shared<CoinFillReceiver>();
    CoinReceiverConfig flight;
    flight.jumpDuration = 0.3f;
    // Nothing has been received yet, so the whole of `missing` is still to be paid.
    site->Init(missing, s.Point("SiteCenter", {3, 0, 0}), flight, 0);
    return site;
}

// When the wallet changed, and to what.
struct WalletLog {
    // The subscription captures this object's address, so the log must not be copied and has to
    // live as long as the wallet can still change.
    explicit WalletLog(PlayerDB& db) {
        db.coins.DataChanged.Subscribe(std::function<void(int)>([this](int value) {
            times.push_back(Time::GameTime());
            values.push_back(value);
        }));
    }
    WalletLog(const WalletLog&) = delete;
    WalletLog& operator=(const WalletLog&) = delete;
    std::vector<double> times;
    std::vector<int> values;
};

}  // namespace

TEST(PlayerCoinAggregator, PaysASiteOnlyAfterStandingStillThenFasterAndFaster) {
    CoinScene s;
    PlayerCoinAggregator* player = MakePlayer(s, 10);
    std::shared_ptr<CoinFillReceiver> site = Site(s, 5);
    int landed = 0;
    site->ReceivedCallback().Subscribe(std::function<void()>([&] { ++landed; }));
    WalletLog wallet(*s.playerDB);

    s.hub->HandleStartJoystickDrag();
    // The request arrives during the drag and is kept, not dropped: the payment starts later
    // without a second call.
    player->StartSendMoney(site.get());  // walked onto the site
    s.harness.StepSeconds(1.0);
    EXPECT_TRUE(wallet.values.empty()) << "nothing is paid while the stick is dragged";
    s.hub->HandleEndJoystickDrag();
    double stopped = Time::RealtimeSinceStartup();
    // Stops 0.05 s short of the required time, to catch a payment that starts too early.
    s.harness.StepSeconds(kStayTime - 0.05);
    EXPECT_TRUE(wallet.values.empty()) << "nor before the player has stood still long enough";

    // The first coin leaves 0.5 s after the stick is let go. The other four follow over 0.45 + 0.4
    // + 0.35 + 0.3 = 1.5 s, and the last needs 0.3 s to land, so all is done after about 2.3 s.
    s.harness.StepSeconds(3.0);
    ASSERT_EQ(wallet.values, (std::vector<int>{9, 8, 7, 6, 5})) << "one coin off the wallet per coin sent";
    // Sets a game-time stamp against a real-time one, which works because the two clocks agree
    // under the harness. The tolerance is just over one 0.01 s frame.
    EXPECT_NEAR(wallet.times[0] - stopped, kStayTime, 0.011);
    std::vector<double> expected = {0.45, 0.4, 0.35, 0.3};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(wallet.times[i + 1] - wallet.times[i], expected[i], 0.011) << "after coin " << i + 1;
    EXPECT_EQ(landed, 5);
    EXPECT_EQ(site->RemainingCoinAmount(), 0);
    // The wallet still holds 5 coins here, so it was the site's lack of room that ended the
    // payment.
    EXPECT_FALSE(player->CoinSender()->IsSending()) << "the full site ended the payment";
}

TEST(PlayerCoinAggregator, AWalletOfThreeOnASiteMissingTenPaysThreeAndStops) {
    CoinScene s;
    s.harness.StepSeconds(1.0);  // the player has stood still since the start
    PlayerCoinAggregator* player = MakePlayer(s, 3);
    player->Init();  // a second set-up changes nothing
    std::shared_ptr<CoinFillReceiver> site = Site(s, 10);
    int sent = 0;
    player->SentCallback().Subscribe(std::function<void()>([&] { ++sent; }));

    player->StartSendMoney(site.get());
    // Coins leave at 0, 0.45 and 0.85 s. The wallet is then empty, and the remaining time would
    // reveal a fourth coin or a negative balance.
    s.harness.StepSeconds(3.0);
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(s.playerDB->coins.Value(), 0);
    EXPECT_FALSE(player->CoinSender()->IsSending());
    EXPECT_EQ(site->RemainingCoinAmount(), 7) << "the site keeps 7 missing";
    EXPECT_TRUE(site->CanReceive());
}

TEST(PlayerCoinAggregator, MovingDoesNotInterruptCoinsButLeavingStopsThemAndFlyingOnesStillLand) {
    CoinScene s;
    s.harness.StepSeconds(1.0);
    PlayerCoinAggregator* player = MakePlayer(s, 10);
    std::shared_ptr<CoinFillReceiver> site = Site(s, 10);
    int landed = 0;
    site->ReceivedCallback().Subscribe(std::function<void()>([&] { ++landed; }));

    player->StartSendMoney(site.get());
    EXPECT_EQ(s.playerDB->coins.Value(), 9) << "standing already: the first coin leaves at once";
    s.hub->HandleStartJoystickDrag();
    // The second coin leaves at 0.45 s, within this half second; the third would be due at 0.85 s.
    s.harness.StepSeconds(0.5);
    EXPECT_EQ(s.playerDB->coins.Value(), 8) << "the drag does not stop coins already flowing";

    player->StopSendMoney(site.get());  // left the site with a coin in the air
    // The first coin landed at 0.3 s. The second, sent at 0.45 s, lands at 0.75 s, so it is in the
    // air when the player leaves.
    EXPECT_EQ(landed, 1);
    s.harness.StepSeconds(2.0);
    EXPECT_EQ(s.playerDB->coins.Value(), 8) << "no further coin leaves";
    EXPECT_EQ(landed, 2) << "the coin in the air still lands and counts";
    // Ten less the two coins sent; the stop does not take back the one that was flying.
    EXPECT_EQ(site->RemainingCoinAmount(), 8);
}

TEST(PlayerCoinAggregator, CollectedCoinsAreInTheWalletFromTheirHandOverAndFollowThePlayer) {
    CoinScene s;
    PlayerCoinAggregator* player = MakePlayer(s, 4);
    int relayed = 0;
    player->ReceivedCallback().Subscribe(std::function<void()>([&] { ++relayed; }));
    EXPECT_TRUE(player->CanReceive());
    // The creator is a temporary that is gone after this statement, so the coin has to live on
    // without it. It starts 5 units away in z, which makes the landing point below easy to tell
    // from the start.
    std::shared_ptr<CoinData> coin =
        CoinObjectCreator(kCoinKind, s.Point("Stack", {0, 0, 5})).CreateCoinObject(1);

    ASSERT_TRUE(player->TryReceiveCoin(coin));
    // The sender's count dropped as it handed the coin over: a save while it flies must find the
    // coin in the wallet.
    EXPECT_EQ(s.playerDB->coins.Value(), 5) << "counted when handed over";
    // Half of the 0.2 s flight. The 0.15 s step further down carries it past the end, to 0.25 s in
    // total.
    s.harness.StepSeconds(0.1);
    player->GetTransform().SetPosition({2, 0, 0});  // walks on while the coin flies
    EXPECT_EQ(relayed, 0) << "the landing is still to come";
    s.harness.StepSeconds(0.15);
    EXPECT_EQ(s.playerDB->coins.Value(), 5);
    EXPECT_EQ(relayed, 1);
    EXPECT_TRUE(s.IsIdle(*coin));
    Vector3 at = coin->CoinTransform()->Position();
    // A target fixed at the hand-over would give x = 0; x = 2 shows that the flight follows the
    // anchor.
    EXPECT_NEAR(at.x, 2, 1e-4);
    EXPECT_NEAR(at.z, 0, 1e-4) << "it met the anchor where the player is now";
}

TEST(PlayerCoinAggregator, UsedBeforeItsInitWarnsAndDoesNothing) {
    CoinScene s;
    auto* player = s.GetScene().CreateGameObject("Player")->AddComponent<PlayerCoinAggregator>();
    CountingReceiver site;
    player->StartSendMoney(&site);
    std::shared_ptr<CoinData> coin = CoinObjectCreator(kCoinKind, nullptr).CreateCoinObject(1);
    EXPECT_FALSE(player->TryReceiveCoin(coin));
    EXPECT_FALSE(player->CanReceive());
    player->StopSendMoney(&site);
    // The four calls made without Init log two warnings between them, so a caller that merely asks
    // or stops does not flood the log.
    EXPECT_EQ(s.harness.GetLog().Count(LogLevel::Warning, PlayerCoinAggregator::NotInitialized), 2);
    EXPECT_TRUE(site.times.empty());
}

TEST(PlayerCoinAggregator, TheDebugEntryAddsExactlyOneHundredCoins) {
    CoinScene s;
    RegisterDebugComponents();
    // The flag is static and outlives this test. It stays closed while the menu is built, and the
    // last line closes it again so that later tests do not find it open.
    DM::availableDebugMenu = false;
    // A menu with a button row template under a hidden templates object.
    GameObject* root = s.GetScene().CreateGameObject("DebugMenu");
    Transform* content = s.Point("Content", {}, root->transform());
    GameObject* row = s.GetScene().CreateGameObject("ButtonRow", root->transform());
    // The components are added and wired to each other between BeginLoad and EndLoad, so the menu
    // has its row and content references by the time loading ends.
    s.GetScene().BeginLoad();
    auto* menu = root->AddComponent<DM>();
    auto* item = row->AddComponent<DMItem>();
    item->panelColor = row->AddComponent<Image>();
    item->labelText = s.GetScene().CreateGameObject("Label", row->transform())->AddComponent<Text>();
    GameObject* press = s.GetScene().CreateGameObject("Button", row->transform());
    item->button = press->AddComponent<Button>();
    item->buttonLabel = s.GetScene().CreateGameObject("Text", press->transform())->AddComponent<Text>();
    menu->button = row;
    menu->content = content;
    s.GetScene().EndLoad();
    // The row is only a template to make entries from, so it is hidden itself.
    row->SetActive(false);
    ASSERT_EQ(DM::Instance(), menu);
    DM::availableDebugMenu = true;  // the game never opens the gate; this test does

    // The player is made after the gate is opened, and its set-up is what puts the single entry
    // into the menu.
    MakePlayer(s, 7);
    ASSERT_EQ(menu->Items().size(), 1u);
    DMItem* entry = menu->Items().begin()->second.Get();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->labelText->GetText(), "Add 100 coins");
    EXPECT_EQ(entry->buttonLabel->GetText(), "Add");
    // The menu is entered before the click, as it would be in use; Click reports whether the press
    // was taken, so a dead button fails here and not at the wallet check.
    menu->EnterMenuState();
    ASSERT_TRUE(entry->button->Click());
    // 7 + 100 = 107: one press adds the amount once, on top of what the wallet held.
    EXPECT_EQ(s.playerDB->coins.Value(), 107);
    DM::availableDebugMenu = false;
}
