#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/tutorials/UpgradeTutorial.h"
#include "game/ui/ShopTab.h"
#include "tests/game/shop/ShopFixtures.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

using shop_test::CostUpgrade;

// The upgrade step for the second of three upgrades (level n + 1 costs 10 (n + 1)), then a
// stand-in. The shop view holds the close button and one item per upgrade; the game view is
// shown, and the shop has not been opened yet.
struct UpgradeStepScene {
    UpgradeStepScene() {
        RegisterShopComponents();
        MC::Instance()->Add<UpgradeDB>(upgradeDB, SetMode::Force);
        MC::Instance()->Add<IRewardedAdShower>(ads, SetMode::Force);
        scene.Arrow();
        upgradeController = scene.GetScene().CreateGameObject("Upgrades")->AddComponent<UpgradeController>();
        for (auto& upgrade : upgrades) {
            upgrade = std::make_shared<CostUpgrade>();
            upgradeController->upgrades.emplace_back(upgrade);
            upgradeDB->upgradeLvls.Set(upgrade->Id(), 0);
        }
        ui = scene.Interface();
        shopPanel = ui->stateObjects.Find(UIState::Shop)->front().Get();
        closeButton = scene.GetScene().CreateGameObject("Close", shopPanel->transform());
        // The items come to life when the shop is first shown, after the level start.
        shopPanel->SetActive(false);
        for (auto& upgrade : upgrades) {
            engine::GameObject* object = scene.GetScene().CreateGameObject("Item", shopPanel->transform());
            object->SetActive(false);
            auto* item = object->AddComponent<UpgradeShopLogic>();
            item->bindedUpgrade.Reset(upgrade);
            object->SetActive(true);  // the item computes its state when created
            items.push_back(item);
        }
        ui->SetState(UIState::Game);

        engine::GameObject* table = scene.GetScene().CreateGameObject("ShopTable");
        table->GetTransform().SetPosition({4, 0, 6});
        trigger = table->AddComponent<ShopOpenerTriggerListener>();
        body = scene.GetScene().CreateGameObject("Body")->AddComponent<engine::SphereCollider>();

        step = scene.AddStep<UpgradeTutorial>("UpgradeSpeed");
        step->upgradeTableTrigger.Reset(trigger);
        step->requiredUpgrade.Reset(upgrades[1]);
        step->targetLvl = 1;
        step->closeButton.Reset(closeButton);
        next = scene.Steps(1)[0];
    }

    // The level start: the step, then the saved levels.
    void Start() {
        scene.StartTutorials();
        upgradeController->Init();
    }
    void EnterShop() {
        trigger->TriggerEnterCallback.Invoke(*body);
        ui->SetState(UIState::Shop);
    }
    // Items created this frame offer no advertisement yet: a frame later, a tab click.
    void ClickTabLater() {
        scene.harness.Step();
        ShopTab::OnTabChanged.Invoke();
    }
    std::vector<ShopContentState> States() const {
        std::vector<ShopContentState> states;
        for (UpgradeShopLogic* item : items) states.push_back(item->CurrentState());
        return states;
    }
    int Index() const { return scene.tutorialDB->tutorialIndex; }

    TutorialScene scene;
    std::shared_ptr<UpgradeDB> upgradeDB = std::make_shared<UpgradeDB>();
    std::shared_ptr<shop_test::RecordingAds> ads = std::make_shared<shop_test::RecordingAds>();
    std::vector<std::shared_ptr<CostUpgrade>> upgrades = std::vector<std::shared_ptr<CostUpgrade>>(3);
    UpgradeController* upgradeController = nullptr;
    UIController* ui = nullptr;
    engine::GameObject* shopPanel = nullptr;
    engine::GameObject* closeButton = nullptr;
    std::vector<UpgradeShopLogic*> items;
    ShopOpenerTriggerListener* trigger = nullptr;
    engine::SphereCollider* body = nullptr;
    UpgradeTutorial* step = nullptr;
    StandInStep* next = nullptr;
};

class UpgradeTutorialTest : public ::testing::Test, public UpgradeStepScene {};

constexpr ShopContentState kOff = ShopContentState::Unavaliable;
constexpr ShopContentState kOn = ShopContentState::Avaliable;
using StateList = std::vector<ShopContentState>;

TEST_F(UpgradeTutorialTest, OnlyTheRequiredUpgradeIsOnSaleUntilItIsBought) {
    scene.playerDB->coins.SetValue(100);
    Start();
    EXPECT_TRUE(scene.ArrowOn(trigger->transform()));
    EXPECT_TRUE(scene.CameraOn(trigger->transform()));

    EnterShop();
    EXPECT_EQ(States(), (StateList{kOff, kOn, kOff})) << "also after the panel recomputed its items";
    EXPECT_FALSE(closeButton->ActiveSelf()) << "the player can afford it: buy it before leaving";

    // A tab click shows a page whose items recompute themselves; the step restricts them again.
    for (UpgradeShopLogic* item : items) item->UpdateButtonState();
    ShopTab::OnTabChanged.Invoke();
    EXPECT_EQ(States(), (StateList{kOff, kOn, kOff}));

    items[0]->TryBuy();
    EXPECT_EQ(upgradeDB->upgradeLvls.Get(upgrades[0]->Id()), 0) << "an item off sale sells nothing";
    items[1]->TryBuy();
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(scene.controller->CurrentTutorial(), next);
    EXPECT_EQ(scene.playerDB->coins.Value(), 90);
    EXPECT_TRUE(closeButton->ActiveSelf());
    EXPECT_EQ(States(), (StateList{kOn, kOn, kOn})) << "every item shows its true state again";
    EXPECT_FALSE(scene.ArrowShown());

    // The step is gone: the shop is the player's.
    trigger->TriggerEnterCallback.Invoke(*body);
    ui->SetState(UIState::Shop);
    ShopTab::OnTabChanged.Invoke();
    EXPECT_EQ(States(), (StateList{kOn, kOn, kOn}));
}

TEST(UpgradeTutorial, TheCloseButtonIsHiddenOnlyWhileTheWalletBuysTheUpgrade) {
    struct Case {
        int wallet;
        bool adOffered;
        bool hidden;
    };
    // The shop sells for coins only above the cost; an advertisement may fail to pay.
    for (const Case& c : {Case{11, false, true}, Case{10, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(c.wallet);
        UpgradeStepScene fresh;
        for (UpgradeShopLogic* item : fresh.items) item->testAdInterval = c.adOffered ? 0 : 1000;
        fresh.scene.playerDB->coins.SetValue(c.wallet);
        fresh.Start();
        fresh.EnterShop();
        fresh.ClickTabLater();
        EXPECT_EQ(fresh.closeButton->ActiveSelf(), !c.hidden);
        EXPECT_EQ(fresh.items[1]->CurrentState(),
                  c.hidden ? kOn : c.adOffered ? ShopContentState::Ad : ShopContentState::NotEnough);
        if (c.hidden) continue;
        EXPECT_EQ(fresh.scene.harness.GetLog().Count(
                      engine::LogLevel::Log,
                      "UpgradeTutorial: " + fresh.upgrades[1]->Describe() + " cannot be bought with the wallet's " +
                          std::to_string(c.wallet) + " coins; the shop's close button stays"),
                  1);
        // Coins that land while the shop is open make it affordable: now the button goes.
        fresh.scene.playerDB->coins.SetValue(50);
        EXPECT_FALSE(fresh.closeButton->ActiveSelf());
        // And should the wallet drop again, the way out comes back.
        fresh.scene.playerDB->coins.SetValue(5);
        EXPECT_TRUE(fresh.closeButton->ActiveSelf());
    }
}

TEST_F(UpgradeTutorialTest, AnAdvertisementRewardCompletesTheStepAndOtherUpgradesDoNot) {
    for (UpgradeShopLogic* item : items) item->testAdInterval = 0;
    step->targetLvl = 2;
    scene.playerDB->coins.SetValue(3);
    Start();
    EnterShop();
    ClickTabLater();
    ASSERT_EQ(items[1]->CurrentState(), ShopContentState::Ad);

    upgradeController->SetLvl(*upgrades[0], 3);  // raised elsewhere: not the one asked for
    EXPECT_EQ(Index(), 0);
    items[1]->TryBuy();
    ads->Answer(true);
    EXPECT_EQ(upgradeDB->upgradeLvls.Get(upgrades[1]->Id()), 1);
    EXPECT_EQ(Index(), 0) << "level 1 of 2";
    EXPECT_NE(States()[2], kOff) << "the items recomputed themselves on the change";
    scene.harness.Step();
    EXPECT_EQ(States()[2], kOff) << "and the step restricted them again on the next frame";

    scene.harness.StepSeconds(0.1);
    items[1]->TryBuy();
    ads->Answer(true);
    EXPECT_EQ(Index(), 1);
    EXPECT_TRUE(closeButton->ActiveSelf());
}

TEST_F(UpgradeTutorialTest, AGameResumedWithTheUpgradeBoughtEndsTheStepAtOnce) {
    upgradeDB->upgradeLvls.Set(upgrades[1]->Id(), 1);
    Start();
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(scene.controller->CurrentTutorial(), next);
    EXPECT_FALSE(scene.ArrowShown());
    EXPECT_FALSE(scene.camera->isFocusing);
    EnterShop();
    EXPECT_TRUE(closeButton->ActiveSelf());
}

}  // namespace
}  // namespace magicshop::tutorials_test
