#include <gtest/gtest.h>

#include "ShopFixtures.h"

using namespace magicshop;
using namespace magicshop::shop_test;

namespace {

struct StateCase {
    const char* name;
    int savedLvl;  // -1: the upgrade's owner has not registered it
    int wallet;
    double secondsBeforeCheck;
    ShopContentState expected;
    const char* costShown;
    const char* gems;
};

}  // namespace

// The state an item shows follows from registration, level, wallet and the advertisement timer.
TEST_F(ShopTest, StateCostAndGemsFollowLevelWalletAndAdTimer) {
    const StateCase cases[] = {
        {"not registered", -1, 1000, 0, ShopContentState::Unavaliable, "editor text", ""},
        {"not registered, ad timer over", -1, 0, 16, ShopContentState::Unavaliable, "editor text", ""},
        {"one coin more than the cost", 0, 11, 0, ShopContentState::Avaliable, "10", "-----"},
        {"wallet equals the cost", 2, 30, 0, ShopContentState::NotEnough, "30", "**---"},
        {"wallet equals the cost, ad timer over", 2, 30, 15.5, ShopContentState::Ad, "30", "**---"},
        {"too poor, ad timer not yet over", 3, 0, 14.5, ShopContentState::NotEnough, "40", "***--"},
        {"rich enough, ad timer over", 3, 41, 16, ShopContentState::Avaliable, "40", "***--"},
        {"level 4", 4, 51, 0, ShopContentState::Avaliable, "50", "****-"},
        {"maxed out, cost never computed", 5, 1000, 16, ShopContentState::Max, "editor text", "*****"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh shop per case: the advertisement timer starts at the item's creation.
        upgradeDB->upgradeLvls.Clear();
        if (c.savedLvl >= 0) Register(0, c.savedLvl);
        InitController();
        SetWallet(c.wallet);
        Item item = MakeItem(0);
        harness.StepSeconds(c.secondsBeforeCheck);
        item.logic->RecalculateState();
        EXPECT_EQ(item.logic->CurrentState(), c.expected);
        EXPECT_EQ(item.ShownVisual(), State(c.expected));
        EXPECT_EQ(item.cost->GetText(), c.costShown);
        EXPECT_EQ(Gems(item), c.gems);
        harness.GetScene().Destroy(&item.logic->GetGameObject());
        harness.Step();
    }
}

// After a purchase with coins the wallet drops by the cost shown, the level rises and is applied,
// and every item recomputes its state (the other item here can no longer be paid for).
TEST_F(ShopTest, CoinPurchaseTakesTheCostRaisesTheLevelAndUpdatesEveryItem) {
    Register(0, 0);
    Register(1, 1);
    InitController();
    SetWallet(25);
    Item bought = MakeItem(0);
    Item other = MakeItem(1);
    ASSERT_EQ(bought.logic->CurrentState(), ShopContentState::Avaliable);
    ASSERT_EQ(other.logic->CurrentState(), ShopContentState::Avaliable);  // 25 > 20
    int announced = 0;
    controller->UpgradeDataUpdated.Subscribe([&](UpgradeData*) { ++announced; });

    bought.logic->TryBuy();

    EXPECT_EQ(Wallet(), 15);
    EXPECT_EQ(SavedLvl(0), 1);
    EXPECT_EQ(upgrades[0]->applied.back(), 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(bought.cost->GetText(), "20");
    EXPECT_EQ(Gems(bought), "*----");
    EXPECT_EQ(bought.logic->CurrentState(), ShopContentState::NotEnough);  // 15 is not more than 20
    EXPECT_EQ(other.logic->CurrentState(), ShopContentState::NotEnough);
    EXPECT_EQ(other.ShownVisual(), State(ShopContentState::NotEnough));
}

TEST_F(ShopTest, BuyingUpToTheLastLevelEndsAtMaxWhereBuyingDoesNothing) {
    Register(0, 0);
    InitController();
    SetWallet(1000);
    Item item = MakeItem(0);
    for (int i = 0; i < 5; ++i) item.logic->TryBuy();
    EXPECT_EQ(SavedLvl(0), 5);
    EXPECT_EQ(Wallet(), 1000 - (10 + 20 + 30 + 40 + 50));
    EXPECT_EQ(item.logic->CurrentState(), ShopContentState::Max);
    EXPECT_EQ(item.ShownVisual(), State(ShopContentState::Max));
    EXPECT_EQ(item.cost->GetText(), "50");  // the last cost shown stays
    EXPECT_EQ(Gems(item), "*****");

    item.logic->TryBuy();
    EXPECT_EQ(SavedLvl(0), 5);
    EXPECT_EQ(Wallet(), 850);
    EXPECT_EQ(ads->shown, 0);
}

TEST_F(ShopTest, NotEnoughAndUnavaliableItemsSellNothing) {
    Register(0, 1);
    InitController();
    SetWallet(20);
    Item poor = MakeItem(0);
    Item unregistered = MakeItem(1);
    ASSERT_EQ(poor.logic->CurrentState(), ShopContentState::NotEnough);
    ASSERT_EQ(unregistered.logic->CurrentState(), ShopContentState::Unavaliable);
    poor.logic->TryBuy();
    unregistered.logic->TryBuy();
    EXPECT_EQ(Wallet(), 20);
    EXPECT_EQ(SavedLvl(0), 1);
    EXPECT_EQ(SavedLvl(1), -1);
    EXPECT_EQ(ads->shown, 0);
}

// States are recomputed when the panel is shown again, not when the wallet changes.
TEST_F(ShopTest, WalletChangesShowOnlyWhenThePanelIsShownAgain) {
    Register(0, 0);
    InitController();
    engine::GameObject* panel = harness.GetScene().CreateGameObject("Panel");
    Item item = MakeItem(0, panel);
    ASSERT_EQ(item.logic->CurrentState(), ShopContentState::NotEnough);
    SetWallet(100);
    EXPECT_EQ(item.logic->CurrentState(), ShopContentState::NotEnough);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(item.logic->CurrentState(), ShopContentState::Avaliable);
}

// A state shown before the wallet shrank never sells into a negative wallet.
TEST_F(ShopTest, StaleBuyableStateRecomputesInsteadOfOverdrawingTheWallet) {
    Register(0, 0);
    InitController();
    SetWallet(100);
    Item item = MakeItem(0);
    ASSERT_EQ(item.logic->CurrentState(), ShopContentState::Avaliable);
    SetWallet(5);
    item.logic->TryBuy();
    EXPECT_EQ(Wallet(), 5);
    EXPECT_EQ(SavedLvl(0), 0);
    EXPECT_EQ(item.logic->CurrentState(), ShopContentState::NotEnough);
}

TEST_F(ShopTest, RewardedPurchaseRaisesTheLevelForFreeOnlyWhenRewarded) {
    Register(0, 1);
    InitController();
    Item item = MakeItem(0);
    harness.StepSeconds(16);
    item.logic->RecalculateState();
    ASSERT_EQ(item.logic->CurrentState(), ShopContentState::Ad);

    item.logic->TryBuy();
    EXPECT_EQ(ads->shown, 1);
    EXPECT_NEAR(UpgradeShopLogic::LastAdTime(), engine::Time::RealtimeSinceStartup(), 1e-3);
    ads->Answer(false);
    EXPECT_EQ(SavedLvl(0), 1);

    // The next offer waits another 15 s from the attempt.
    item.logic->RecalculateState();
    EXPECT_EQ(item.logic->CurrentState(), ShopContentState::NotEnough);
    harness.StepSeconds(16);
    item.logic->RecalculateState();
    ASSERT_EQ(item.logic->CurrentState(), ShopContentState::Ad);
    item.logic->TryBuy();
    // The level is read when the reward arrives.
    controller->SetLvl(*upgrades[0], 3);
    ads->Answer(true);
    EXPECT_EQ(SavedLvl(0), 4);
    EXPECT_EQ(Wallet(), 0);
    EXPECT_EQ(Gems(item), "****-");
}

TEST_F(ShopTest, CreatingAnyItemRestartsTheAdvertisementTimerOfAll) {
    Register(0, 1);
    InitController();
    Item first = MakeItem(0);
    harness.StepSeconds(10);
    Item second = MakeItem(1);
    harness.StepSeconds(10);  // 20 s after the first item, 10 s after the second
    first.logic->RecalculateState();
    EXPECT_EQ(first.logic->CurrentState(), ShopContentState::NotEnough);
    harness.StepSeconds(6);
    first.logic->RecalculateState();
    EXPECT_EQ(first.logic->CurrentState(), ShopContentState::Ad);
}

// Items ask for rewarded preloading while they exist; an answer after the item is gone is dropped.
TEST_F(ShopTest, ItemsOpenAndCloseTheRewardedViewAndOutliveNoCallback) {
    Register(0, 1);
    InitController();
    Item first = MakeItem(0);
    Item second = MakeItem(1);
    EXPECT_EQ(ads->opened, 2);
    EXPECT_EQ(ads->closed, 0);
    harness.StepSeconds(16);
    first.logic->RecalculateState();
    first.logic->TryBuy();
    ASSERT_EQ(ads->shown, 1);

    harness.GetScene().Destroy(&first.logic->GetGameObject());
    harness.Step();
    EXPECT_EQ(ads->closed, 1);
    ads->Answer(true);
    EXPECT_EQ(SavedLvl(0), 1);
    // The destroyed item no longer follows the controller's announcements.
    controller->SetLvl(*upgrades[1], 2);
    EXPECT_EQ(second.logic->CurrentState(), ShopContentState::NotEnough);
}

// The upgrade tutorial forces items into Unavaliable and brings them back.
TEST_F(ShopTest, ForcedStateIsShownWithoutChecksAndRecomputedOnRequest) {
    Register(0, 2);
    InitController();
    SetWallet(100);
    Item item = MakeItem(0);
    item.logic->SetState(ShopContentState::Unavaliable);
    EXPECT_EQ(item.ShownVisual(), State(ShopContentState::Unavaliable));
    EXPECT_EQ(Gems(item), "");
    item.logic->TryBuy();
    EXPECT_EQ(Wallet(), 100);
    item.logic->RecalculateState();
    EXPECT_EQ(item.logic->CurrentState(), ShopContentState::Avaliable);
    EXPECT_EQ(Gems(item), "**---");
}

TEST(ShopWithoutServices, ItemWithoutControllerOrAdsIsUnavaliableAndLogsTheMissingLookups) {
    MC::RemoveInstance();
    engine::SceneHarness harness;
    harness.GetScene().MakeActive();
    engine::GameObject* object = harness.GetScene().CreateGameObject("Item");
    auto* item = object->AddComponent<UpgradeShopLogic>();
    EXPECT_EQ(item->CurrentState(), ShopContentState::Unavaliable);
    item->TryBuy();
    for (const char* type : {"magicshop::UpgradeController", "magicshop::IRewardedAdShower",
                             "magicshop::PlayerDB", "magicshop::UpgradeDB"}) {
        EXPECT_EQ(harness.GetLog().Count(engine::LogLevel::Warning, std::string("Object of type ") + type +
                                                                        " was not found in the Mediator."),
                  1)
            << type;
    }
    MC::RemoveInstance();
}

namespace {

// Advertising as the ad controller provides it: a scene component that registers itself under
// the shop's interface next to its other registrations.
class AdsComponent final : public engine::Component, public IRewardedAdShower {
public:
    AdsComponent() { RequestFrameCalls(0); }
    void OpenShopRewardedView() override { ++opened; }
    void CloseShopRewardedView() override { ++closed; }
    void TryShowRewarded(std::function<void(bool)>) override { ++shown; }
    int opened = 0;
    int closed = 0;
    int shown = 0;

protected:
    void Awake() override { MC::Instance()->Add<IRewardedAdShower>(this, SetMode::Force); }
};

}  // namespace

TEST_F(ShopTest, AdControllerComponentIsFoundByTheInterfaceAndNotCalledOnceDestroyed) {
    engine::GameObject* adsObject = harness.GetScene().CreateGameObject("Ads");
    auto* adsComponent = adsObject->AddComponent<AdsComponent>();
    Register(0, 1);
    InitController();
    Item item = MakeItem(0);
    EXPECT_EQ(adsComponent->opened, 1);
    EXPECT_EQ(ads->opened, 0);
    harness.StepSeconds(16);
    item.logic->RecalculateState();
    item.logic->TryBuy();
    EXPECT_EQ(adsComponent->shown, 1);

    // The service goes first (scene teardown order): the item must not reach it any more.
    // Keeps the component's memory (not its life) so that its counters stay readable below.
    std::shared_ptr<IRewardedAdShower> keep;
    MC::Instance()->GetSingleComponent(this, keep);
    harness.GetScene().Destroy(adsObject);
    harness.Step();
    harness.StepSeconds(16);
    item.logic->RecalculateState();
    item.logic->TryBuy();
    harness.GetScene().Destroy(&item.logic->GetGameObject());
    harness.Step();
    EXPECT_EQ(adsComponent->shown, 1);
    EXPECT_EQ(adsComponent->closed, 0);
}
