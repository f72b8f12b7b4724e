#pragma once

namespace magicshop {

// Registers the coin components for scene and template files: "PlayerCoinAggregator",
// "PlayerCoinSenderZone" and "CoinsSenderZoneTest". Safe to call more than once.
void RegisterCoinComponents();

}  // namespace magicshop
