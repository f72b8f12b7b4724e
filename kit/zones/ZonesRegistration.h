#pragma once

namespace magicshop {

// Registers the kit's zone components (ResourcesZone, BaseStorageZone, BaseDeliveryZone) under
// their class names for scene and template files. More than one call is harmless.
void RegisterZoneComponents();

}  // namespace magicshop
