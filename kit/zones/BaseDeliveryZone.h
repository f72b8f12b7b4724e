#pragma once
#include <memory>
#include <vector>

#include "kit/zones/IResourceReceiver.h"
#include "kit/zones/ResourcesZone.h"

namespace magicshop {

// A zone that only takes items. The receiver contract's operations forward to the zone's (see
// BaseStorageZone for why they are declared again).
class BaseDeliveryZone : public ResourcesZone, public IResourceReceiver {
public:
    engine::Event<>& ReceivedCallback() override { return ResourcesZone::ReceivedCallback(); }
    bool CanReceive() const override { return ResourcesZone::CanReceive(); }
    std::shared_ptr<std::vector<ResourceType>> GetAcceptedMatchers() override {
        return ResourcesZone::GetAcceptedMatchers();
    }
    bool TryReceive(const engine::Ref<IBaseResource>& target) override {
        return ResourcesZone::TryReceive(target);
    }
};

}  // namespace magicshop
