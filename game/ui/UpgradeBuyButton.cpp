/*
 * Forwards clicks of the button on the same object to the configured shop item's TryBuy.
 */
#include "game/ui/UpgradeBuyButton.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

void UpgradeBuyButton::Start() {
    button.Reset(GetGameObject().GetComponent<engine::Button>());
    if (engine::Button* own = button.Get())
        own->OnClick.Subscribe(this, &UpgradeBuyButton::OnClick);
    else
        engine::Log::Warning("UpgradeBuyButton on \"" + GetGameObject().Name() + "\" has no Button");
}

void UpgradeBuyButton::OnDestroy() {
    // The reference is empty when Start found no button, and then there is nothing to unsubscribe.
    if (engine::Button* own = button.Get()) own->OnClick.Unsubscribe(this, &UpgradeBuyButton::OnClick);
}

void UpgradeBuyButton::OnClick() {
    // With no item set, a click has no effect.
    if (UpgradeShopLogic* shopItem = item.Get()) shopItem->TryBuy();
}

void UpgradeBuyButton::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "item", item);
}

}  // namespace magicshop
