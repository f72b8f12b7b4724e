#pragma once
#include <memory>
#include <vector>

#include "core/collections/ObservableDictionary.h"
#include "core/collections/OrderedMap.h"
#include "core/collections/SerializedDictionary.h"
#include "core/registry/ISingleComponent.h"
#include "engine/scene/Ref.h"
#include "engine/serialization/FieldVisitor.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

class StorageBuildingLogic;

// The level's saved state, plus two run-time tables that are rebuilt as stations are built.
// Building ids are the stable object ids of the building controllers.
class LevelDB : public ISingleComponent {
public:
    using ResourceCounts = SerializedDictionary<ResourceType, int>;

    // Level number reported by analytics.
    int currentIndex = 0;
    // Building id to the coins still needed to build it (0 or less: built).
    ObservableDictionary<int, int> buildingsDataDictionary;
    // Building id to the count of each resource kind in that building's fireplace zone.
    SerializedDictionary<int, ResourceCounts> deliveryZonesData;
    // Building id to the count of each resource kind in that building's storage.
    SerializedDictionary<int, ResourceCounts> storageZonesData;
    // Coins lying at the cashbox, not yet collected.
    int cashboxCoins = 0;

    // Not saved: each built storage under the first resource kind it accepts.
    OrderedMap<ResourceType, engine::Ref<StorageBuildingLogic>> builtResourcesStorage;
    // Not saved: the kinds produced by built fireplaces, one entry per fireplace; one list shared
    // with whoever draws customers' shopping lists from it.
    std::shared_ptr<std::vector<ResourceType>> availableResourceTypes =
        std::make_shared<std::vector<ResourceType>>();

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
