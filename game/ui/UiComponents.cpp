/*
 * Ties the names of the wallet, pop-up, label and layout components to their C++ types in the
 * engine's component registry, so that scene and template files can refer to them by name.
 */
#include "game/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/LocalWorldCanvasRotator.h"
#include "game/ui/RequiredResourcePopUpTab.h"
#include "game/ui/RequiredResourcesPopUp.h"
#include "game/ui/ResourceWallet.h"
#include "game/ui/ResourcesWalletTracker.h"
#include "game/ui/SafeArea.h"
#include "game/ui/StorageCapacitySubscriber.h"
#include "game/ui/WalletTracker.h"

namespace magicshop {

void RegisterUiComponents() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    // The strings match the class names by convention only; the files depend on the string, so it
    // has to stay stable when a class is renamed.
    components.Register<WalletTracker>("WalletTracker");
    components.Register<ResourcesWalletTracker>("ResourcesWalletTracker");
    components.Register<ResourceWallet>("ResourceWallet");
    components.Register<RequiredResourcesPopUp>("RequiredResourcesPopUp");
    components.Register<RequiredResourcePopUpTab>("RequiredResourcePopUpTab");
    components.Register<StorageCapacitySubscriber>("StorageCapacitySubscriber");
    components.Register<LocalWorldCanvasRotator>("LocalWorldCanvasRotator");
    components.Register<SafeArea>("SafeArea");
}

}  // namespace magicshop
