#pragma once
#include "core/collections/SerializedDictionary.h"
#include "engine/assets/Asset.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// A price table of its own (asset type "PriceConfig"): coins per item of each kind. The game's
// prices come from the item cost upgrade's levels instead; this asset is editor data only.
class PriceConfig : public engine::Asset {
public:
    SerializedDictionary<ResourceType, int> resourcesPrice;

    // The table's price of `type`; a kind missing from the table is an error and costs 0.
    int GetPriceByResourceType(const ResourceType& type) const { return resourcesPrice.Get(type); }

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
