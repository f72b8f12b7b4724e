/*
 * Draws a shopping list in three steps: random counts per kind, a cut in the number of kinds, and
 * a cut to what the customer can carry. The list holds the counts while a parallel vector keeps
 * the draw order, and both must name the same kinds for the last step to work.
 */
#include "game/customers/RandomizerNpcResourceData.h"

#include <algorithm>

#include "engine/base/Random.h"

namespace magicshop {

RandomizerNpcResourceData::RandomizerNpcResourceData(
    std::shared_ptr<std::vector<ResourceType>> kinds, std::shared_ptr<NpcManagerConfig> initialConfig)
    : availableResourceTypes(std::move(kinds)), config(std::move(initialConfig)) {}

void RandomizerNpcResourceData::ReplaceConfig(std::shared_ptr<NpcManagerConfig> replacement) {
    config = std::move(replacement);
}

std::vector<ResourceType> RandomizerNpcResourceData::DrawableKinds() const {
    std::vector<ResourceType> kinds;
    if (!availableResourceTypes) return kinds;
    for (const ResourceType& kind : *availableResourceTypes) {
        // One entry per fireplace: two fireplaces of a kind still make one candidate.
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
        // Filtered at every call, because the answer can change while the game runs.
        if (kindFilter && !kindFilter(kind)) continue;
        kinds.push_back(kind);
    }
    return kinds;
}

bool RandomizerNpcResourceData::HasDrawableKind() const {
    if (!availableResourceTypes) return false;
    // Duplicates don't matter here, so the search stops at the first accepted kind.
    for (const ResourceType& kind : *availableResourceTypes)
        if (!kindFilter || kindFilter(kind)) return true;
    return false;
}

std::shared_ptr<RandomizerNpcResourceData::ShoppingList> RandomizerNpcResourceData::GetRandomResourceData(
    int carryLimit) {
    auto list = std::make_shared<ShoppingList>();
    std::vector<ResourceType> kinds = DrawableKinds();
    if (kinds.empty() || !config) return list;
    // The manager hands over corrected configs; this guards a record changed behind its back,
    // which would otherwise make the filling passes below loop for ever.
    NpcManagerConfig limits = *config;
    limits.Correct();
    engine::Random& random = engine::Random::Shared();

    std::vector<ResourceType> order;
    while (order.empty()) {
        for (const ResourceType& kind : kinds) {
            if (list->ContainsKey(kind)) continue;
            // The upper bound is exclusive, hence the + 1. With a minimum of 3 and a maximum of 5
            // the draw gives 0 to 5, and 3, 4 or 5 lets the kind join.
            int count = random.Range(0, limits.maxResourcesAmount + 1);
            if (count >= limits.minResourcesAmount) {
                list->Add(kind, count);
                order.push_back(kind);
            }
        }
    }

    int kindCount = static_cast<int>(order.size());
    if (kindCount > limits.maxNeededResourcesTypesAmount) {
        std::vector<bool> removed(order.size(), false);
        // Draws may hit the same position twice, so more kinds than the limit can remain. Five
        // kinds with a limit of 2 get three draws; 1, 1 and 4 remove only two. At least one kind
        // survives, as the limit is 1 or more.
        for (int i = 0; i < kindCount - limits.maxNeededResourcesTypesAmount; ++i)
            removed[static_cast<size_t>(random.Range(0, kindCount))] = true;
        for (size_t i = 0; i < order.size(); ++i)
            if (removed[i]) list->Remove(order[i]);
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [&list](const ResourceType& kind) { return !list->ContainsKey(kind); }),
                    order.end());
    }

    if (carryLimit >= 0) {
        int total = 0;
        for (const auto& [kind, count] : *list) total += count;
        // A capacity of 0 is treated as 1, so the list never ends up empty.
        int limit = std::max(carryLimit, 1);
        // Cut the last kinds first; a kind whose count reaches 0 leaves the list.
        for (size_t i = order.size(); i-- > 0 && total > limit;) {
            // Counts 4, 3 and 2 with a limit of 5 total 9: the last kind goes (7), the second
            // drops to 1 (5), and the loop ends. A count may thus fall below minResourcesAmount.
            int count = list->Get(order[i]);
            int cut = std::min(count, total - limit);
            if (i == 0) cut = std::min(cut, count - 1);
            total -= cut;
            if (count - cut <= 0)
                list->Remove(order[i]);
            else
                list->Set(order[i], count - cut);
        }
    }
    return list;
}

}  // namespace magicshop
