/*
 * Searches the shared item list linearly from either end and reports the first entry that Matches
 * accepts. Nothing is cached, so an index is good only until the list changes.
 */
#include "kit/transfer/FindResourceStrategies.h"

#include <algorithm>

namespace magicshop {

bool FindResourceStrategies::Matches(const engine::Ref<IBaseResource>& item,
                                     const std::vector<ResourceType>& types) {
    const IBaseResource* live = item.Get();
    if (live == nullptr) return false;  // an empty or destroyed entry never matches
    return std::find(types.begin(), types.end(), live->Type()) != types.end();
}

bool FindResourceStrategies::TryFindIndex(FindResourceStrategyType direction,
                                          const std::vector<ResourceType>& types, int& index) const {
    // Tested before the list, so a value cast from 0 gives index 0 even without a list; callers
    // must go by the return value.
    if (direction != FindResourceStrategyType::Forward && direction != FindResourceStrategyType::Backward) {
        index = 0;
        return false;
    }
    index = -1;
    if (!resourcesList_) return false;
    const ResourceList& list = *resourcesList_;
    const int count = static_cast<int>(list.size());
    if (direction == FindResourceStrategyType::Forward) {
        for (int i = 0; i < count; ++i)
            if (Matches(list[static_cast<size_t>(i)], types)) {
                index = i;
                return true;
            }
    } else {
        // Needs the signed count: three items are tried as 2, 1, 0, and an empty list starts at -1
        // and ends at once.
        for (int i = count - 1; i >= 0; --i)
            if (Matches(list[static_cast<size_t>(i)], types)) {
                index = i;
                return true;
            }
    }
    return false;
}

}  // namespace magicshop
