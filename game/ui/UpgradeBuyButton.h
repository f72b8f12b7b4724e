#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/upgrades/UpgradeShopLogic.h"

namespace magicshop {

// On a button of a shop item: a click buys the item's next level (for coins, or by a rewarded
// advertisement when that is what the item offers). The item decides from its shown state, so
// a click on a locked or maxed item does nothing.
class UpgradeBuyButton : public engine::Component {
public:
    UpgradeBuyButton() { RequestFrameCalls(0); }

    // Editor setting.
    engine::Ref<UpgradeShopLogic> item;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();

    engine::Ref<engine::Button> button;
};

}  // namespace magicshop
