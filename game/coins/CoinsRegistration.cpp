/*
 * Ties the coin component classes to their names in the engine's shared registry. The strings have
 * to match those used in scene and template files, whatever the classes are called.
 */
#include "game/coins/CoinsRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/coins/CoinsSenderZoneTest.h"
#include "game/coins/PlayerCoinAggregator.h"
#include "game/coins/PlayerCoinSenderZone.h"

namespace magicshop {

void RegisterCoinComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<PlayerCoinAggregator>("PlayerCoinAggregator");
    registry.Register<PlayerCoinSenderZone>("PlayerCoinSenderZone");
    registry.Register<CoinsSenderZoneTest>("CoinsSenderZoneTest");
}

}  // namespace magicshop
