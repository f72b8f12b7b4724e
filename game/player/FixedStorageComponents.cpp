/*
 * Ties each component class to the text name under which the shared registry knows it, in one call
 * that keeps no state of its own.
 */
#include "game/player/FixedStorageComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/player/DeferredCollisionResolver.h"
#include "game/player/ImmutableStorageZone.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "game/player/ResourceBoxer.h"
#include "game/player/StorageVisualZone.h"
#include "game/player/TrashcanStorageZone.h"

namespace magicshop {

void RegisterFixedStorageComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    // The template argument picks the class and the string is its lookup name, so the two can
    // change separately: a renamed class keeps working with existing files if its string stays.
    registry.Register<ImmutableStorageZone>("ImmutableStorageZone");
    registry.Register<PrecalculatedImmutableStorage>("PrecalculatedImmutableStorage");
    registry.Register<TrashcanStorageZone>("TrashcanStorageZone");
    registry.Register<ResourceBoxer>("ResourceBoxer");
    registry.Register<StorageVisualZone>("StorageVisualZone");
    registry.Register<DeferredCollisionResolver>("DeferredCollisionResolver");
}

}  // namespace magicshop
