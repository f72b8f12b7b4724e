#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/ui/UpgradeBuyButton.h"
#include "tests/game/shop/ShopFixtures.h"

using namespace magicshop;
using namespace magicshop::shop_test;

// The buy buttons of an item's state visuals buy through the item: with coins while it is
// buyable, through a rewarded advertisement while it offers one, and not at all otherwise.
TEST_F(ShopTest, TheBuyButtonsOfAnItemBuyItsNextLevel) {
    Register(0, 1);
    InitController();
    SetWallet(100);
    Item item = MakeItem(0);
    engine::Button* buy = nullptr;
    for (int state : {State(ShopContentState::Avaliable), State(ShopContentState::Ad)}) {
        engine::GameObject* visual = item.visuals[static_cast<size_t>(state)];
        engine::Button* button = visual->AddComponent<engine::Button>();
        visual->AddComponent<UpgradeBuyButton>()->item.Reset(item.logic);
        if (state == State(ShopContentState::Avaliable)) buy = button;
    }
    harness.Step();  // the buttons start listening

    ASSERT_EQ(item.ShownVisual(), State(ShopContentState::Avaliable));
    EXPECT_TRUE(buy->Click());
    EXPECT_EQ(SavedLvl(0), 2);
    EXPECT_EQ(Wallet(), 80);  // the level 2 cost
    EXPECT_EQ(Gems(item), "**---");

    // Without the coins for level 3 the item is not buyable: a click on a hidden button is
    // refused by the button itself, and a click from code buys nothing either.
    SetWallet(5);
    item.logic->RecalculateState();
    ASSERT_NE(item.ShownVisual(), State(ShopContentState::Avaliable));
    buy->Click();
    EXPECT_EQ(SavedLvl(0), 2);
    EXPECT_EQ(Wallet(), 5);
    EXPECT_EQ(ads->shown, 0);
}
