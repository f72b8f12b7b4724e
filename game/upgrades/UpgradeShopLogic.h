#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/collections/SerializedDictionary.h"
#include "core/registry/IComponents.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/RefFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/upgrades/IRewardedAdShower.h"
#include "game/upgrades/ShopContentState.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeData.h"

namespace magicshop {

// One item of the upgrade shop: sells the next level of one upgrade, for coins from the wallet
// or for watching a rewarded advertisement. It shows the upgrade's level as a row of gems, the
// cost of the next level, and the visual of its state. The state is recomputed when the item is
// created, whenever it is enabled (the shop panel is shown again) and on every upgrade change; a
// change of the wallet alone does not update it.
//
// The advertisement is offered only when more than testAdInterval seconds of real time have
// passed since the last item was created or the last rewarded purchase was attempted, by any
// item (lastAdTime is shared).
class UpgradeShopLogic : public engine::Component, public IComponents {
public:
    UpgradeShopLogic() { RequestFrameCalls(0); }

    // The buy control of the item calls this.
    void TryBuy();
    void RecalculateState() { UpdateButtonState(); }
    // Shows `state` without any check (the upgrade tutorial forces items into Unavaliable).
    void SetState(ShopContentState state);

    UpgradeData* GetUpgradeData() const { return bindedUpgrade.Get(); }
    ShopContentState CurrentState() const { return currentState; }
    int CurrentCost() const { return currentCost; }

    // Real time since start of the last item creation or rewarded purchase attempt.
    static float LastAdTime() { return lastAdTime; }

    // Editor settings.
    int maxLvl = 5;
    engine::AssetRef<UpgradeData> bindedUpgrade;
    std::vector<engine::Ref<engine::Text>> costText;
    SerializedDictionary<ShopContentState, engine::Ref<engine::GameObject>> associatedStateObjects;
    std::vector<engine::Ref<engine::Image>> levelGems;
    std::string activeGem;
    std::string disabledGem;
    float testAdInterval = 15;

    void Fields(engine::FieldVisitor& visitor) override;

    // The state shown. The upgrade tutorial sets it and runs ApplyState to force items into
    // Unavaliable, and brings them back with UpdateButtonState, so these stay reachable.
    ShopContentState currentState = ShopContentState::Unavaliable;

    // The cost of the next level, shown on every cost label.
    virtual void UpdateCost();
    // Computes the state from registration, level, wallet and advertisement timer, and shows it.
    virtual void UpdateButtonState();
    // Shows the visual of currentState and the level's gems (none while Unavaliable).
    virtual void ApplyState();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The upgrade's saved level; 0 without a record.
    int Lvl() const;
    int Wallet() const;
    bool IsAdAllowed() const;
    void OnUpgradeDataUpdated(UpgradeData* upgrade);
    void OnRewardedViewed(bool rewarded);
    // Live while the registered ad controller is; null when the lookup failed or it has died.
    IRewardedAdShower* AdController() const;

    int currentCost = 0;
    engine::Ref<UpgradeController> upgradeController;
    std::shared_ptr<PlayerDB> playerDb;
    std::shared_ptr<UpgradeDB> upgradeDb;
    // Shares the memory of the ad controller (a scene component), not its life: see AdController().
    std::shared_ptr<IRewardedAdShower> adController;

    static float lastAdTime;
};

}  // namespace magicshop
