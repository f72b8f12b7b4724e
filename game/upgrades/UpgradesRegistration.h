#pragma once

namespace magicshop {

// Registers the upgrades' types for scene and asset files: the component "UpgradeController" and
// the asset types "PlayerSpeedUpgrade", "PlayerCapacityUpgrade", "NpcCapacityUpgrade",
// "ItemCostUpgrade", "FireplaceUpgradeData" and "PriceConfig". More than one call is harmless.
void RegisterUpgradesComponents();

}  // namespace magicshop
