/*
 * Ties the names of the shop's components to their C++ types in the engine's component registry.
 */
#include "game/ui/ShopComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/ChangeStateButtonSubscriber.h"
#include "game/ui/ShopOpenerTriggerListener.h"
#include "game/ui/ShopTab.h"
#include "game/ui/UIController.h"
#include "game/ui/UpgradeBuyButton.h"
#include "game/upgrades/UpgradeShopLogic.h"

namespace magicshop {

void RegisterShopComponents() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    // Each string is the name that scene and template files use, so renaming a class here must
    // leave its string unchanged or those files must change too.
    components.Register<UpgradeShopLogic>("UpgradeShopLogic");
    components.Register<ShopTab>("ShopTab");
    components.Register<UIController>("UIController");
    components.Register<ShopOpenerTriggerListener>("ShopOpenerTriggerListener");
    components.Register<ChangeStateButtonSubscriber>("ChangeStateButtonSubscriber");
    components.Register<UpgradeBuyButton>("UpgradeBuyButton");
}

}  // namespace magicshop
