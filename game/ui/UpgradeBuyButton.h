#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/upgrades/UpgradeShopLogic.h"

namespace magicshop {

// On a buy button of a shop item: a click asks the item to buy its next level (with coins or
// through a rewarded advertisement, as the item's state says).
class UpgradeBuyButton : public engine::Component {
public:
    UpgradeBuyButton() { RequestFrameCalls(0); }

    // Editor setting: the item this button buys for.
    engine::Ref<UpgradeShopLogic> shopItem;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();
    engine::Ref<engine::Button> button;
};

}  // namespace magicshop
