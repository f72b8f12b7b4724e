#pragma once

namespace magicshop {

// Registers the fixed storages' components by name for scene and template files:
// ImmutableStorageZone, PrecalculatedImmutableStorage, TrashcanStorageZone, ResourceBoxer,
// StorageVisualZone, DeferredCollisionResolver.
void RegisterFixedStorageComponents();

}  // namespace magicshop
