/*
 * Enters the three zone components in the one shared registry, each under a text equal to its
 * class name; the entries exist only once RegisterZoneComponents has run.
 */
#include "kit/zones/ZonesRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "kit/zones/BaseDeliveryZone.h"
#include "kit/zones/BaseStorageZone.h"
#include "kit/zones/ResourcesZone.h"

namespace magicshop {

void RegisterZoneComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<ResourcesZone>("ResourcesZone");
    registry.Register<BaseStorageZone>("BaseStorageZone");
    registry.Register<BaseDeliveryZone>("BaseDeliveryZone");
}

}  // namespace magicshop
