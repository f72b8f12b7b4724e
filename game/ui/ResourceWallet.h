#pragma once
#include <vector>

#include "core/collections/OrderedMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// One carried-items counter of the screen interface. It adds up the last counts it was given for
// the kinds it is bound to; with nothing of them carried its object is hidden, otherwise it
// shows the total as a plain decimal integer.
class ResourceWallet : public engine::Component {
public:
    ResourceWallet() { RequestFrameCalls(0); }

    const std::vector<ResourceType>& BindedResourceTypes() const { return bindedResourceTypes; }
    bool IsResourceTypeValidInWallet(const ResourceType& type) const;
    // Kinds that are not bound are ignored.
    void SetResourceCount(const ResourceType& type, int count);
    // The total of the stored counts.
    int TotalCount() const;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<engine::Text> walletCount;
    std::vector<ResourceType> bindedResourceTypes;

private:
    // The last count received per kind.
    OrderedMap<ResourceType, int> resourcesCount;
};

}  // namespace magicshop
