#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/collections/ObservableDictionary.h"
#include "game/customers/NpcManagerConfig.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// Draws customers' shopping lists (kind to count, in the order drawn) from the kinds the built
// fireplaces produce. The list of kinds is the level record's own, so kinds added later are seen
// at once.
class RandomizerNpcResourceData {
public:
    using ShoppingList = ObservableDictionary<ResourceType, int>;
    // Whether customers can be served a kind now (its shelf is built).
    using KindFilter = std::function<bool(const ResourceType&)>;

    RandomizerNpcResourceData(std::shared_ptr<std::vector<ResourceType>> availableResourceTypes,
                              std::shared_ptr<NpcManagerConfig> config);

    void ReplaceConfig(std::shared_ptr<NpcManagerConfig> config);
    // Only kinds the filter accepts are drawn; no filter accepts every available kind.
    void SetKindFilter(KindFilter filter) { kindFilter = std::move(filter); }

    // Whether a list can be drawn now: some available kind passes the filter.
    bool HasDrawableKind() const;
    // A new list: each drawable kind joins with a count drawn uniformly from 0 to
    // maxResourcesAmount when the draw reaches minResourcesAmount (passes repeat until one kind
    // joins), then the list is cut towards maxNeededResourcesTypesAmount kinds by removing
    // randomly drawn positions. With `carryLimit` at 0 or more the counts are then cut, last kind
    // first, so that the whole list fits into that many items (at least one item stays). Empty
    // when no kind can be drawn.
    std::shared_ptr<ShoppingList> GetRandomResourceData(int carryLimit = -1);

    const std::shared_ptr<NpcManagerConfig>& Config() const { return config; }

private:
    std::vector<ResourceType> DrawableKinds() const;

    std::shared_ptr<std::vector<ResourceType>> availableResourceTypes;
    std::shared_ptr<NpcManagerConfig> config;
    KindFilter kindFilter;
};

}  // namespace magicshop
