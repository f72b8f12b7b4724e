#pragma once
#include <memory>
#include <string_view>

#include "core/registry/RegisteredList.h"
#include "engine/assets/AssetRef.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/tutorials/HintableTutorialBase.h"
#include "game/ui/ShopOpenerTriggerListener.h"
#include "game/ui/UIController.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeData.h"
#include "game/upgrades/UpgradeShopLogic.h"

namespace magicshop {

// Leads the player to the upgrade shop and lets them buy one chosen upgrade only: the arrow and
// the camera point at the shop's trigger, and whenever the trigger is entered, the shop view
// opens, a tab is clicked or an upgrade changes, every shop item but the required one shows
// Unavaliable (the items recompute themselves on each of those, so the restriction follows). The step is done once the required
// upgrade reaches targetLvl, bought with coins or through a rewarded advertisement; a game
// resumed with that level already reached completes the step at once.
//
// The shop's close button is hidden only while the required upgrade can be bought with the
// coins in the wallet: a player who cannot afford it keeps the button and can leave to earn more,
// so nobody is ever shut in the shop view.
class UpgradeTutorial : public HintableTutorialBase {
public:
    static constexpr float kShopItemsSearchTime = 5.0f;
    static constexpr const char* kCannotBeBought =
        "UpgradeTutorial: {0} cannot be bought with the wallet's {1} coins; the shop's close button "
        "stays";

    void Setup() override;
    void Undo() override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<ShopOpenerTriggerListener> upgradeTableTrigger;
    engine::AssetRef<UpgradeData> requiredUpgrade;
    int targetLvl = 0;
    engine::Ref<engine::GameObject> closeButton;

protected:
    void OnDestroy() override;

    std::shared_ptr<UpgradeDB> upgradeDb;
    // The shop items, as last received from the registry.
    RegisteredList<UpgradeShopLogic> upgrades;
    // Set once the step has hidden the close button.
    bool isCloseButtonBeenActive = false;

private:
    void OnTableEntered(engine::Collider& other);
    void OnTabChanged();
    engine::Routine FocusRoutine(int run, bool nextFrame);
    void OnUpgradeDataUpdated(UpgradeData* upgrade);
    void OnStateChanged(UIState state);
    void OnWalletChanged(int coins);

    // The saved level of the required upgrade; -1 when it has none.
    int RequiredLvl() const;
    bool IsTargetReached() const { return RequiredLvl() >= targetLvl; }
    // The shop item that sells the required upgrade; null when none is registered.
    UpgradeShopLogic* RequiredItem();
    // Hides the close button while the required upgrade can be bought with coins, shows it again
    // (if this step hid it) otherwise. True when it is hidden.
    bool UpdateCloseButton();
    void UnsubscribeAll();

    // Counts set-ups and undos: a search or routine of an earlier run changes nothing.
    int run_ = 0;
    bool isRunning_ = false;
    bool reportedUnaffordable_ = false;
    engine::Ref<ShopOpenerTriggerListener> subscribedTrigger_;
    engine::Ref<UpgradeController> upgradeController_;
    engine::Ref<UIController> uiController_;
    std::shared_ptr<PlayerDB> playerDb_;
};

}  // namespace magicshop
