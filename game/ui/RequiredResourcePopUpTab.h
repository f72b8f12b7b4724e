#pragma once
#include <vector>

#include "core/collections/OrderedMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// One line of a customer's request bubble: "received/required" for the kinds it is bound to,
// hidden once the received total reaches the required count.
class RequiredResourcePopUpTab : public engine::Component {
public:
    RequiredResourcePopUpTab() { RequestFrameCalls(0); }

    // Whether the line's own object is active (the bubble around it may be hidden).
    bool IsActive() const;
    bool IsResourceTypeValidInWallet(const ResourceType& type) const;
    // Kinds that are not bound are ignored.
    void SetResourceCount(const ResourceType& type, int count, int totalRequiredCount);
    // Forgets the counts of the previous request.
    void ClearResourceCounts() { resourcesCount.clear(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<engine::Text> requiredResourcesText;
    std::vector<ResourceType> bindedResourceTypes;

private:
    // The last count received per kind.
    OrderedMap<ResourceType, int> resourcesCount;
};

}  // namespace magicshop
