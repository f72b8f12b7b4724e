#pragma once
// Scenes for the upgrade shop tests: the registry with the saved records, an upgrade controller
// with a pool of cost-table upgrades, a recording advertisement service and shop items built in
// code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/assets/EngineRegistration.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/ui/ShopComponents.h"
#include "game/upgrades/IRewardedAdShower.h"
#include "game/upgrades/ShopContentState.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeData.h"
#include "game/upgrades/UpgradeShopLogic.h"

namespace magicshop::shop_test {

// An upgrade whose level n + 1 costs 10 * (n + 1) coins; notes every level applied.
class CostUpgrade : public UpgradeData {
public:
    void Setup(int lvl) override { applied.push_back(lvl); }
    int GetUpgradeCost(int targetLvl) override { return 10 * targetLvl; }
    std::vector<int> applied;
};

// The advertising the shop sees: counts preload requests and keeps the callback of the last
// rewarded show, for the test to answer.
class RecordingAds : public IRewardedAdShower {
public:
    void OpenShopRewardedView() override { ++opened; }
    void CloseShopRewardedView() override { ++closed; }
    void TryShowRewarded(std::function<void(bool)> callback) override {
        ++shown;
        pending = std::move(callback);
    }
    void Answer(bool rewarded) {
        auto callback = std::move(pending);
        pending = nullptr;
        if (callback) callback(rewarded);
    }
    int opened = 0;
    int closed = 0;
    int shown = 0;
    std::function<void(bool)> pending;
};

// One shop item with its visuals: a cost label, one object per state and five gems.
struct Item {
    UpgradeShopLogic* logic = nullptr;
    engine::Text* cost = nullptr;
    std::vector<engine::GameObject*> visuals;  // indexed by ShopContentState
    std::vector<engine::Image*> gems;

    // The one state visual that is shown; -1 when none or more than one is.
    int ShownVisual() const {
        int shown = -1;
        for (size_t i = 0; i < visuals.size(); ++i) {
            if (!visuals[i]->ActiveSelf()) continue;
            if (shown != -1) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    // "**---": lit and unlit gems; "" when every gem is hidden; "?" for a mix of hidden and shown.
    std::string Gems(const std::string& lit, const std::string& unlit) const {
        std::string row;
        int hidden = 0;
        for (engine::Image* gem : gems) {
            if (!gem->GetGameObject().ActiveSelf()) {
                ++hidden;
                continue;
            }
            row += gem->sprite == lit ? "*" : gem->sprite == unlit ? "-" : "?";
        }
        if (hidden != 0 && hidden != static_cast<int>(gems.size())) return "?";
        return row;
    }
};

class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        MC::RemoveInstance();
        engine::RegisterEngineComponents();
        RegisterShopComponents();
        harness.GetScene().MakeActive();
        MC::Instance()->Add<UpgradeDB>(upgradeDB, SetMode::Force);
        MC::Instance()->Add<PlayerDB>(playerDB, SetMode::Force);
        MC::Instance()->Add<IRewardedAdShower>(ads, SetMode::Force);
        controller = harness.GetScene().CreateGameObject("Upgrades")->AddComponent<UpgradeController>();
        for (auto& upgrade : upgrades) {
            upgrade = std::make_shared<CostUpgrade>();
            controller->upgrades.emplace_back(upgrade);
        }
    }
    ~ShopTest() override { MC::RemoveInstance(); }

    // Saves `lvl` for upgrade `index` as its owner's registration would, before the level start.
    void Register(int index, int lvl) { upgradeDB->upgradeLvls.Set(upgrades[index]->Id(), lvl); }
    void InitController() { controller->Init(); }
    int SavedLvl(int index) const {
        int lvl = -1;
        return upgradeDB->upgradeLvls.TryGetValue(upgrades[index]->Id(), lvl) ? lvl : -1;
    }
    void SetWallet(int coins) { playerDB->coins.SetValue(coins); }
    int Wallet() const { return playerDB->coins.Value(); }

    // An item selling upgrade `index`, created under `parent` (the shop panel) or at the top.
    Item MakeItem(int index, engine::GameObject* parent = nullptr) {
        engine::Scene& scene = harness.GetScene();
        engine::GameObject* object = scene.CreateGameObject("Item", parent ? parent->transform() : nullptr);
        // Settings first: the item computes its state when created.
        object->SetActive(false);
        Item item;
        item.logic = object->AddComponent<UpgradeShopLogic>();
        item.logic->bindedUpgrade.Reset(upgrades[index]);
        item.cost = scene.CreateGameObject("Cost", object->transform())->AddComponent<engine::Text>();
        item.cost->SetText("editor text");
        item.logic->costText.emplace_back(item.cost);
        for (int state = 0; state <= static_cast<int>(ShopContentState::Max); ++state) {
            engine::GameObject* visual = scene.CreateGameObject("State", object->transform());
            item.visuals.push_back(visual);
            item.logic->associatedStateObjects.Add(static_cast<ShopContentState>(state), visual);
        }
        for (int i = 0; i < 5; ++i) {
            engine::Image* gem =
                scene.CreateGameObject("Gem", object->transform())->AddComponent<engine::Image>();
            gem->sprite = "editor gem";
            item.gems.push_back(gem);
            item.logic->levelGems.emplace_back(gem);
        }
        item.logic->activeGem = "Sprites/GemOn";
        item.logic->disabledGem = "Sprites/GemOff";
        object->SetActive(true);
        return item;
    }
    static std::string Gems(const Item& item) { return item.Gems("Sprites/GemOn", "Sprites/GemOff"); }
    static int State(ShopContentState state) { return static_cast<int>(state); }

    engine::SceneHarness harness;
    std::shared_ptr<UpgradeDB> upgradeDB = std::make_shared<UpgradeDB>();
    std::shared_ptr<PlayerDB> playerDB = std::make_shared<PlayerDB>();
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
    UpgradeController* controller = nullptr;
    std::vector<std::shared_ptr<CostUpgrade>> upgrades = std::vector<std::shared_ptr<CostUpgrade>>(3);
};

}  // namespace magicshop::shop_test
