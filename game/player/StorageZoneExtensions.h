#pragma once
#include <string_view>

#include "core/collections/SerializedDictionary.h"
#include "kit/resources/ResourceType.h"
#include "kit/zones/ResourcesZone.h"

namespace magicshop {

class PrecalculatedImmutableStorage;

// Restoring a storage's saved contents at load, and summarising them for saving.
struct StorageZoneExtensions {
    // Followed by the kind's value.
    static constexpr std::string_view CantCreateResource = "Can't create resource ";

    // Puts `count` new items of `type` into the zone without flight: each at the zone's next slot
    // position, appended to its contents directly (no capacity check per item, no events). Room is
    // looked at once, before the first item: a zone that cannot receive gets nothing. Items come
    // from a creator made by the game's creator loader; a kind it cannot make is logged and stops
    // the restoring of that kind, the items already placed stay. True when all were placed.
    static bool TryForceAddByType(ResourcesZone& zone, const ResourceType& type, int count);
    // The same for a shelf, each item placed in its slot with the slot's rotation.
    static bool TryForceAddRotateByType(PrecalculatedImmutableStorage& zone, const ResourceType& type,
                                        int count);
    // The count of the zone's items of each kind, kinds in the order they first occur.
    static SerializedDictionary<ResourceType, int> GetSerializableStorageData(const ResourcesZone& zone);
};

}  // namespace magicshop
