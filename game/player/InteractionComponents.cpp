/*
 * Makes the backpack, interacter and zone classes known to the shared component registry, each
 * under a string equal to its class name.
 */
#include "game/player/InteractionComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/player/BackpackHandsEffect.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/InteractZone.h"
#include "game/player/Interacter.h"
#include "game/player/PlayerBackpack.h"
#include "game/player/PlayerStorageInteracter.h"
#include "game/player/StorageReceiverInteractZone.h"
#include "game/player/StorageSenderInteractZone.h"
#include "game/player/StorageZoneInteracter.h"

namespace magicshop {

void RegisterInteractionComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<BackpackStorageZone>("BackpackStorageZone");
    registry.Register<PlayerBackpack>("PlayerBackpack");
    registry.Register<BackpackHandsEffect>("BackpackHandsEffect");
    // The base class is registered in its own right: its item operations have default bodies that
    // refuse or do nothing, so it can be created as a plain toucher of zones.
    // StorageZoneInteracter needs its own entry below, as an entry covers just the class it names.
    registry.Register<Interacter>("Interacter");
    registry.Register<StorageZoneInteracter>("StorageZoneInteracter");
    registry.Register<PlayerStorageInteracter>("PlayerStorageInteracter");
    registry.Register<InteractZone>("InteractZone");
    registry.Register<StorageReceiverInteractZone>("StorageReceiverInteractZone");
    registry.Register<StorageSenderInteractZone>("StorageSenderInteractZone");
}

}  // namespace magicshop
