#pragma once

namespace magicshop {

// Registers the upgrade shop's and the interface switch's components for scene and template
// files: "UpgradeShopLogic", "ShopTab", "UIController", "ShopOpenerTriggerListener" and
// "ChangeStateButtonSubscriber". More than one call is harmless.
void RegisterShopComponents();

}  // namespace magicshop
