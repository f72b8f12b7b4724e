/*
 * Runs one shop item, from working out its state to carrying out the purchase. Awake looks up the
 * shared records and controllers, subscribes to upgrade changes and shows the first state. TryBuy
 * acts on the state last shown: coins raise the level at once, an advertisement raises it when the
 * reward callback arrives. Both go through the controller's SetLvl, whose event brings the
 * subscribed items back to UpdateButtonState.
 */
#include "game/upgrades/UpgradeShopLogic.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Time.h"

namespace magicshop {

float UpgradeShopLogic::lastAdTime = 0;

void UpgradeShopLogic::Awake() {
    // Creating an item restarts the wait shared by all items, so no advertisement is offered right
    // after the shop is built.
    lastAdTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
    const std::shared_ptr<IMediator>& mediator = MC::Instance();
    mediator->GetSingleComponent(this, playerDb);
    mediator->GetSingleComponent(this, upgradeController);
    mediator->GetSingleComponent(this, upgradeDb);
    mediator->GetSingleComponent(this, adController);
    mediator->Add<UpgradeShopLogic>(this, SetMode::None);
    if (UpgradeController* controller = upgradeController.Get())
        controller->UpgradeDataUpdated.Subscribe(this, &UpgradeShopLogic::OnUpgradeDataUpdated);
    // Paired with CloseShopRewardedView in OnDestroy.
    if (IRewardedAdShower* ads = AdController()) ads->OpenShopRewardedView();
    UpdateButtonState();
}

// The panel was shown again: the wallet may have changed while it was hidden.
void UpgradeShopLogic::OnEnable() {
    UpdateButtonState();
}

void UpgradeShopLogic::OnDestroy() {
    // The controller outlives the shop panel in the scene's teardown order only sometimes.
    if (UpgradeController* controller = upgradeController.Get())
        controller->UpgradeDataUpdated.Unsubscribe(this, &UpgradeShopLogic::OnUpgradeDataUpdated);
    if (IRewardedAdShower* ads = AdController()) ads->CloseShopRewardedView();
}

void UpgradeShopLogic::OnUpgradeDataUpdated(UpgradeData*) {
    UpdateButtonState();
}

IRewardedAdShower* UpgradeShopLogic::AdController() const {
    if (!adController) return nullptr;
    // The interface is not an engine object itself, so the cast looks at the implementing class.
    // An implementation that is no engine object has no destroyed flag and counts as live.
    const auto* object = dynamic_cast<const engine::Object*>(adController.get());
    if (object != nullptr && object->IsDestroyed()) return nullptr;
    return adController.get();
}

int UpgradeShopLogic::Lvl() const {
    int lvl = 0;
    if (upgradeDb && bindedUpgrade) upgradeDb->upgradeLvls.TryGetValue(bindedUpgrade->Id(), lvl);
    return lvl;
}

int UpgradeShopLogic::Wallet() const {
    return playerDb ? playerDb->coins.Value() : 0;
}

bool UpgradeShopLogic::IsAdAllowed() const {
    // The interval itself must be exceeded: with 15 seconds and a last time of 40, the offer is
    // still closed at 55 and opens just after.
    return engine::Time::RealtimeSinceStartup() - lastAdTime > testAdInterval;
}

void UpgradeShopLogic::SetState(ShopContentState state) {
    currentState = state;
    ApplyState();
}

void UpgradeShopLogic::UpdateCost() {
    if (!bindedUpgrade) return;
    // At saved level 2 this asks for the cost in the record of level 3.
    currentCost = bindedUpgrade->GetUpgradeCost(Lvl() + 1);
    const std::string shown = std::to_string(currentCost);
    for (const engine::Ref<engine::Text>& label : costText)
        if (engine::Text* text = label.Get()) text->SetText(shown);
}

void UpgradeShopLogic::UpdateButtonState() {
    UpgradeController* controller = upgradeController.Get();
    // Registration is tested first, then the maximum, and the cost last. At level 5 of 5 the cost
    // of level 6 is therefore not requested, which would log an error if the table ends at 5.
    if (controller == nullptr || !controller->IsUpgradeExistInDb(bindedUpgrade.Get())) {
        currentState = ShopContentState::Unavaliable;
    } else if (Lvl() >= maxLvl) {
        // The labels keep the last cost shown.
        currentState = ShopContentState::Max;
    } else {
        UpdateCost();
        // The wallet must exceed the cost: 100 coins do not buy a level costing 100, but 101 do. A
        // missing level record costs the largest int, which no wallet can exceed.
        if (Wallet() > currentCost)
            currentState = ShopContentState::Avaliable;
        else
            currentState = IsAdAllowed() ? ShopContentState::Ad : ShopContentState::NotEnough;
    }
    ApplyState();
}

void UpgradeShopLogic::ApplyState() {
    for (const auto& [state, visual] : associatedStateObjects)
        if (engine::GameObject* object = visual.Get()) object->SetActive(state == currentState);

    const bool showGems = currentState != ShopContentState::Unavaliable;
    const int lvl = showGems ? Lvl() : 0;
    // At level 2 with five gems, gems 0 and 1 get the active sprite and gems 2 to 4 the disabled
    // one.
    for (size_t i = 0; i < levelGems.size(); ++i) {
        engine::Image* gem = levelGems[i].Get();
        if (gem == nullptr) continue;
        gem->GetGameObject().SetActive(showGems);
        if (showGems) gem->sprite = static_cast<int>(i) < lvl ? activeGem : disabledGem;
    }
}

void UpgradeShopLogic::TryBuy() {
    switch (currentState) {
        case ShopContentState::Avaliable: {
            UpgradeController* controller = upgradeController.Get();
            if (controller == nullptr || !bindedUpgrade) return;
            // The wallet may have shrunk since the state was shown (a wallet change alone does not
            // update the items): never sell on a stale state into a negative wallet.
            if (!playerDb || Wallet() <= currentCost) {
                UpdateButtonState();
                return;
            }
            // Coins are taken before SetLvl, because its event makes the items recompute their
            // state from the wallet, which must already show the new balance.
            playerDb->coins.SetValue(playerDb->coins.Value() - currentCost);
            controller->SetLvl(*bindedUpgrade, Lvl() + 1);
            return;
        }
        case ShopContentState::Ad: {
            // The wait restarts at the press, not at the reward, and does so even when no ad
            // controller is found.
            lastAdTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
            IRewardedAdShower* ads = AdController();
            if (ads == nullptr) return;
            // The item may be gone by the time the advertisement pays out.
            ads->TryShowRewarded([self = engine::Ref<UpgradeShopLogic>(this)](bool rewarded) {
                if (UpgradeShopLogic* item = self.Get()) item->OnRewardedViewed(rewarded);
            });
            return;
        }
        case ShopContentState::Unavaliable:
        case ShopContentState::NotEnough:
        case ShopContentState::Max:
            return;
    }
}

// The level is read when the reward arrives: another item or the tutorial may have changed it.
void UpgradeShopLogic::OnRewardedViewed(bool rewarded) {
    // A failed advertisement changes nothing; an earned reward raises the level without touching
    // the wallet.
    if (!rewarded) return;
    UpgradeController* controller = upgradeController.Get();
    if (controller == nullptr || !bindedUpgrade) return;
    controller->SetLvl(*bindedUpgrade, Lvl() + 1);
}

// Visits the editor settings; the state, the cost and the looked-up references are filled in at
// run time.
void UpgradeShopLogic::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "maxLvl", maxLvl);
    engine::Visit(visitor, "bindedUpgrade", bindedUpgrade);
    engine::Visit(visitor, "costText", costText);
    engine::Visit(visitor, "associatedStateObjects", associatedStateObjects);
    engine::Visit(visitor, "levelGems", levelGems);
    engine::Visit(visitor, "activeGem", activeGem);
    engine::Visit(visitor, "disabledGem", disabledGem);
    engine::Visit(visitor, "testAdInterval", testAdInterval);
}

}  // namespace magicshop
