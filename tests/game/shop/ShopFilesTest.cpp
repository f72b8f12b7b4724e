/*
 * Loads a shop from scene text and checks that ids written in the text end up as working links
 * between live components. The text goes through the scene loader into the fixture's scene, one
 * step is run, and objects are then looked up by their ids. The test first compares loaded fields
 * and the item's starting visuals, then switches the interface state and clicks the tab and close
 * buttons. These later steps share one scene, so each relies on the state left by the one before
 * it.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "engine/ui/Button.h"
#include "game/ui/ChangeStateButtonSubscriber.h"
#include "game/ui/ShopOpenerTriggerListener.h"
#include "game/ui/ShopTab.h"
#include "game/ui/UIController.h"
#include "tests/game/shop/ShopFixtures.h"

using namespace magicshop;
using namespace magicshop::shop_test;

namespace {

// The shop as the level file sets it up: the interface switch with its two views, a close
// button, one tab with its page, and on the page one item (its upgrade comes from the asset
// files, left out here) with a cost label, two state visuals and two gems.
constexpr const char* kShop = R"({"objects": [
  {"id": 1, "name": "UI", "components": [{"type": "UIController", "id": 2, "fields": {"stateObjects": {"values": [
      {"key": 0, "value": [10]}, {"key": 1, "value": [20, 10]}]}}}]},
  {"id": 10, "name": "Joystick"},
  {"id": 20, "name": "ShopPanel", "children": [
    {"id": 21, "name": "Close", "components": [{"type": "Button", "id": 22},
                                              {"type": "ChangeStateButtonSubscriber", "id": 23, "fields": {"newState": 0}}]},
    {"id": 30, "name": "Tab", "components": [{"type": "Button", "id": 31}, {"type": "Image", "id": 32},
        {"type": "ShopTab", "id": 33, "fields": {"tabContent": [40], "activeBackground": "Sprites/TabOn",
                                                "disabledBackground": "Sprites/TabOff", "backgroundContainer": 32}}]},
    {"id": 40, "name": "Page", "children": [
      {"id": 50, "name": "Item", "components": [{"type": "UpgradeShopLogic", "id": 51, "fields": {
          "maxLvl": 4, "testAdInterval": 30, "costText": [53], "levelGems": [56, 58],
          "activeGem": "Sprites/GemOn", "disabledGem": "Sprites/GemOff",
          "associatedStateObjects": {"values": [{"key": 0, "value": 54}, {"key": 4, "value": 59}]}}}],
       "children": [
         {"id": 52, "name": "Cost", "components": [{"type": "Text", "id": 53}]},
         {"id": 54, "name": "Locked"},
         {"id": 59, "name": "Maxed"},
         {"id": 55, "name": "Gem0", "components": [{"type": "Image", "id": 56}]},
         {"id": 57, "name": "Gem1", "components": [{"type": "Image", "id": 58}]}]}]}]},
  {"id": 60, "name": "ShopZone", "components": [{"type": "ShopOpenerTriggerListener", "id": 61}]}]})";

template <typename T>
T* Find(engine::Scene& scene, int id) {
    // The cast gives null when the id belongs to another type, so T must match what carries the
    // id: 53 is the Text component, while 52 is the object holding it.
    return dynamic_cast<T*>(scene.FindByInstanceId(id));
}

}  // namespace

TEST_F(ShopTest, TheLevelFileSetsUpTheInterfaceSwitchTabsAndItems) {
    InitController();
    engine::SceneLoadResult loaded =
        engine::SceneFile::LoadText(harness.GetScene(), kShop, "shop.scene.json");
    // The message reads the first error only if there is one, as indexing an empty list would be
    // undefined.
    ASSERT_TRUE(loaded) << (loaded.errors.empty() ? "" : loaded.errors[0]);
    harness.Step();

    auto* ui = Find<UIController>(harness.GetScene(), 2);
    auto* item = Find<UpgradeShopLogic>(harness.GetScene(), 51);
    auto* tab = Find<ShopTab>(harness.GetScene(), 33);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(Find<ShopOpenerTriggerListener>(harness.GetScene(), 61), nullptr);

    EXPECT_EQ(item->maxLvl, 4);
    EXPECT_EQ(item->testAdInterval, 30);
    ASSERT_EQ(item->costText.size(), 1u);
    // Comparing pointers shows that id 53 was resolved to the very component in this scene, not to
    // a copy.
    EXPECT_EQ(item->costText[0].Get(), Find<engine::Text>(harness.GetScene(), 53));
    ASSERT_EQ(item->levelGems.size(), 2u);
    // Without its upgrade the item is locked: only the locked visual, no gems.
    EXPECT_EQ(item->CurrentState(), ShopContentState::Unavaliable);
    EXPECT_TRUE(Find<engine::GameObject>(harness.GetScene(), 54)->ActiveSelf());
    EXPECT_FALSE(Find<engine::GameObject>(harness.GetScene(), 59)->ActiveSelf());
    // A gem is hidden through its object, so this checks id 55 and not the Image 56 listed in
    // levelGems.
    EXPECT_FALSE(Find<engine::GameObject>(harness.GetScene(), 55)->ActiveSelf());

    ui->SetState(UIState::Game);
    EXPECT_FALSE(Find<engine::GameObject>(harness.GetScene(), 20)->ActiveSelf());
    ui->SetState(UIState::Shop);
    EXPECT_TRUE(Find<engine::GameObject>(harness.GetScene(), 20)->ActiveSelf());
    // The joystick, id 10, is in the lists of both states, so it has to stay active across the
    // switch while the panel, id 20, comes and goes.
    EXPECT_TRUE(Find<engine::GameObject>(harness.GetScene(), 10)->ActiveSelf());

    // The panel must be showing by now, because a hidden button refuses clicks.
    Find<engine::Button>(harness.GetScene(), 31)->Click();
    EXPECT_TRUE(tab->IsActive());
    EXPECT_EQ(Find<engine::Image>(harness.GetScene(), 32)->sprite, "Sprites/TabOn");

    // The subscriber beside this button carries newState 0, whose list holds only object 10, so
    // the click hides the panel that contains the button.
    Find<engine::Button>(harness.GetScene(), 22)->Click();
    EXPECT_FALSE(Find<engine::GameObject>(harness.GetScene(), 20)->ActiveSelf());
    EXPECT_TRUE(Find<engine::GameObject>(harness.GetScene(), 10)->ActiveSelf());
}
