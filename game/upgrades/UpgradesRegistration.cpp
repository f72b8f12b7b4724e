/*
 * Ties type names to C++ classes in two engine-wide registries, so that data files can name a type
 * by its string: the controller goes to the component registry, the data types to the asset
 * registry.
 */
#include "game/upgrades/UpgradesRegistration.h"

#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/upgrades/FireplaceUpgradeData.h"
#include "game/upgrades/ItemCostUpgrade.h"
#include "game/upgrades/NpcCapacityUpgrade.h"
#include "game/upgrades/PlayerCapacityUpgrade.h"
#include "game/upgrades/PlayerSpeedUpgrade.h"
#include "game/upgrades/PriceConfig.h"
#include "game/upgrades/UpgradeController.h"

namespace magicshop {

void RegisterUpgradesComponents() {
    engine::ComponentRegistry::Instance().Register<UpgradeController>("UpgradeController");
    // The strings are what files refer to; a class can be renamed freely, but changing its string
    // breaks files that use it.
    engine::AssetTypeRegistry& assets = engine::AssetTypeRegistry::Instance();
    assets.Register<PlayerSpeedUpgrade>("PlayerSpeedUpgrade");
    assets.Register<PlayerCapacityUpgrade>("PlayerCapacityUpgrade");
    assets.Register<NpcCapacityUpgrade>("NpcCapacityUpgrade");
    assets.Register<ItemCostUpgrade>("ItemCostUpgrade");
    assets.Register<FireplaceUpgradeData>("FireplaceUpgradeData");
    assets.Register<PriceConfig>("PriceConfig");
}

}  // namespace magicshop
