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
        engine::Log::Warning("UpgradeBuyButton has no Button on its object; it buys nothing");
}

void UpgradeBuyButton::OnDestroy() {
    if (engine::Button* own = button.Get()) own->OnClick.Unsubscribe(this, &UpgradeBuyButton::OnClick);
}

void UpgradeBuyButton::OnClick() {
    if (UpgradeShopLogic* item = shopItem.Get()) item->TryBuy();
}

void UpgradeBuyButton::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "shopItem", shopItem);
}

}  // namespace magicshop
