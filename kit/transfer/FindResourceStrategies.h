#pragma once
#include <memory>
#include <vector>

#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"
#include "kit/transfer/FindResourceStrategyType.h"

namespace magicshop {

// Searches an owner's item list for an item of one of the given kinds.
class FindResourceStrategies {
public:
    explicit FindResourceStrategies(std::shared_ptr<ResourceList> resourcesList)
        : resourcesList_(std::move(resourcesList)) {}

    // Forward: the first live item, from index 0 upward, whose kind is in `types`; Backward: the
    // last one. Not found: index -1 and false. A direction that is neither gives index 0 and false.
    bool TryFindIndex(FindResourceStrategyType direction, const std::vector<ResourceType>& types,
                      int& index) const;

    const std::shared_ptr<ResourceList>& ResourcesList() const { return resourcesList_; }
    void SetResourcesList(std::shared_ptr<ResourceList> resourcesList) {
        resourcesList_ = std::move(resourcesList);
    }

private:
    static bool Matches(const engine::Ref<IBaseResource>& item, const std::vector<ResourceType>& types);

    std::shared_ptr<ResourceList> resourcesList_;
};

}  // namespace magicshop
