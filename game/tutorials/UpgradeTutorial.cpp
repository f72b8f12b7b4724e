#include "game/tutorials/UpgradeTutorial.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/assets/AssetRef.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/ui/ShopTab.h"

namespace magicshop {

void UpgradeTutorial::Setup() {
    HintableTutorialBase::Setup();
    ++run_;
    isRunning_ = true;
    reportedUnaffordable_ = false;
    const auto& mediator = MC::Instance();
    mediator->GetSingleComponent(this, upgradeDb);
    if (!requiredUpgrade) {
        SkipMisconfigured("requiredUpgrade");
        return;
    }
    if (IsTargetReached()) {
        InvokeTutorialCompletedCallback();
        return;
    }

    if (ShopOpenerTriggerListener* trigger = upgradeTableTrigger.Get()) {
        SetTarget(&trigger->GetTransform(), {});
        trigger->TriggerEnterCallback.Subscribe(this, &UpgradeTutorial::OnTableEntered);
        subscribedTrigger_.Reset(trigger);
    }
    ShopTab::OnTabChanged.Subscribe(this, &UpgradeTutorial::OnTabChanged);
    if (mediator->GetSingleComponent(this, upgradeController_))
        upgradeController_->UpgradeDataUpdated.Subscribe(this, &UpgradeTutorial::OnUpgradeDataUpdated);
    if (mediator->GetSingleComponent(this, uiController_))
        uiController_->StateChanged.Subscribe(this, &UpgradeTutorial::OnStateChanged);
    if (mediator->GetSingleComponent(this, playerDb_))
        playerDb_->coins.DataChanged.Subscribe(this, &UpgradeTutorial::OnWalletChanged);
}

void UpgradeTutorial::Undo() {
    HintableTutorialBase::Undo();
    ++run_;
    isRunning_ = false;
    if (isCloseButtonBeenActive)
        if (engine::GameObject* button = closeButton.Get()) button->SetActive(true);
    isCloseButtonBeenActive = false;
    HideHint();

    RegisteredList<UpgradeShopLogic> items;
    if (MC::Instance()->GetComponents(this, items, false))
        for (UpgradeShopLogic* item : items)
            if (item != nullptr) item->UpdateButtonState();

    UnsubscribeAll();
}

// A step destroyed while it runs (the scene goes away) must leave no handler behind: the tab
// event is static and the wallet outlives the scene.
void UpgradeTutorial::OnDestroy() {
    UnsubscribeAll();
}

void UpgradeTutorial::UnsubscribeAll() {
    if (ShopOpenerTriggerListener* trigger = subscribedTrigger_.Get())
        trigger->TriggerEnterCallback.Unsubscribe(this, &UpgradeTutorial::OnTableEntered);
    subscribedTrigger_.Reset();
    ShopTab::OnTabChanged.Unsubscribe(this, &UpgradeTutorial::OnTabChanged);
    if (UpgradeController* controller = upgradeController_.Get())
        controller->UpgradeDataUpdated.Unsubscribe(this, &UpgradeTutorial::OnUpgradeDataUpdated);
    upgradeController_.Reset();
    if (UIController* ui = uiController_.Get())
        ui->StateChanged.Unsubscribe(this, &UpgradeTutorial::OnStateChanged);
    uiController_.Reset();
    if (playerDb_) playerDb_->coins.DataChanged.Unsubscribe(this, &UpgradeTutorial::OnWalletChanged);
    playerDb_.reset();
}

void UpgradeTutorial::OnTableEntered(engine::Collider&) {
    StartRoutine(FocusRoutine(run_, false));
}

void UpgradeTutorial::OnTabChanged() {
    StartRoutine(FocusRoutine(run_, false));
}

// Every item is put into Unavaliable, then the required one shows its true state. With
// `nextFrame`, after the items have recomputed themselves on the change that led here.
engine::Routine UpgradeTutorial::FocusRoutine(int run, bool nextFrame) {
    if (nextFrame) {
        auto frame = engine::NextFrame();
        co_await frame;
        if (run != run_) co_return;
    }
    if (ShopOpenerTriggerListener* trigger = subscribedTrigger_.Get())
        trigger->TriggerEnterCallback.Unsubscribe(this, &UpgradeTutorial::OnTableEntered);
    subscribedTrigger_.Reset();

    RegistrySearch search = MC::Instance()->GetComponentsAsync<UpgradeShopLogic>(
        this,
        std::function<void(RegisteredList<UpgradeShopLogic>)>([this, run](RegisteredList<UpgradeShopLogic> items) {
            if (run != run_) return;
            upgrades = items;
            for (UpgradeShopLogic* item : upgrades)
                if (item != nullptr) item->SetState(ShopContentState::Unavaliable);
        }),
        kShopItemsSearchTime);
    // Named before it is awaited (see the notes on routines in docs/core.md).
    engine::RoutineOf<bool> waiting = search.Wait();
    co_await waiting;
    if (run != run_) co_return;
    if (UpgradeShopLogic* item = RequiredItem()) item->UpdateButtonState();
    UpdateCloseButton();
}

void UpgradeTutorial::OnUpgradeDataUpdated(UpgradeData* upgrade) {
    if (!isRunning_ || upgrade == nullptr) return;
    if (upgrade == requiredUpgrade.Get() && IsTargetReached()) {
        if (UpgradeController* controller = upgradeController_.Get())
            controller->UpgradeDataUpdated.Unsubscribe(this, &UpgradeTutorial::OnUpgradeDataUpdated);
        InvokeTutorialCompletedCallback();
        return;
    }
    // Every item recomputes its state on any upgrade change, which would put the others on sale.
    StartRoutine(FocusRoutine(run_, true));
}

void UpgradeTutorial::OnStateChanged(UIState state) {
    // Showing the shop panel recomputes every item (they are enabled again): restrict them anew.
    if (state == UIState::Shop) StartRoutine(FocusRoutine(run_, false));
    bool hidden = UpdateCloseButton();
    if (hidden || state != UIState::Shop || reportedUnaffordable_ || !requiredUpgrade) return;
    // Once per run: the economy should have made it affordable by now.
    reportedUnaffordable_ = true;
    engine::Log::Info(engine::FormatMessage(
        kCannotBeBought,
        {requiredUpgrade->Describe(), std::to_string(playerDb_ ? playerDb_->coins.Value() : 0)}));
}

void UpgradeTutorial::OnWalletChanged(int) {
    UpdateCloseButton();
}

int UpgradeTutorial::RequiredLvl() const {
    const UpgradeData* upgrade = requiredUpgrade.Get();
    int lvl = -1;
    if (upgradeDb && upgrade != nullptr) upgradeDb->upgradeLvls.TryGetValue(upgrade->Id(), lvl);
    return lvl;
}

UpgradeShopLogic* UpgradeTutorial::RequiredItem() {
    const UpgradeData* upgrade = requiredUpgrade.Get();
    if (upgrade == nullptr) return nullptr;
    // The items stored by the last focus, or else whatever the registry holds now.
    RegisteredList<UpgradeShopLogic> items = upgrades;
    if (items.empty()) MC::Instance()->GetComponents(this, items, false);
    for (UpgradeShopLogic* item : items)
        if (item != nullptr && item->GetUpgradeData() == upgrade) return item;
    return nullptr;
}

bool UpgradeTutorial::UpdateCloseButton() {
    if (!isRunning_) return false;
    engine::GameObject* button = closeButton.Get();
    if (button == nullptr) return false;
    UpgradeShopLogic* item = IsTargetReached() ? nullptr : RequiredItem();
    bool canBeBought = false;
    if (item != nullptr) {
        // The item's own rule (registered, below its last level, the wallet above the cost), so
        // that the hidden button always goes with a buy control that works.
        item->UpdateButtonState();
        canBeBought = item->CurrentState() == ShopContentState::Avaliable;
    }
    if (canBeBought) {
        isCloseButtonBeenActive = true;
        button->SetActive(false);
        return true;
    }
    if (isCloseButtonBeenActive) button->SetActive(true);
    return false;
}

void UpgradeTutorial::Fields(engine::FieldVisitor& visitor) {
    HintableTutorialBase::Fields(visitor);
    engine::Visit(visitor, "upgradeTableTrigger", upgradeTableTrigger);
    engine::Visit(visitor, "requiredUpgrade", requiredUpgrade);
    engine::Visit(visitor, "targetLvl", targetLvl);
    engine::Visit(visitor, "closeButton", closeButton);
}

}  // namespace magicshop
