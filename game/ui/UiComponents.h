#pragma once

namespace magicshop {

// Registers the screen-interface and world-label components for scene and template files:
// "WalletTracker", "ResourcesWalletTracker", "ResourceWallet", "RequiredResourcesPopUp",
// "RequiredResourcePopUpTab", "StorageCapacitySubscriber", "LocalWorldCanvasRotator" and
// "SafeArea". More than one call is harmless.
void RegisterUiComponents();

}  // namespace magicshop
