#pragma once
#include <memory>
#include <vector>

#include "kit/zones/BaseStorageZone.h"
#include "kit/zones/IResourceReceiver.h"

namespace magicshop {

// A stationary storage that characters fill: a shelf, the trash can. It behaves as the kit's
// storage zone; its subclasses change where items go and what becomes of them. The receiving
// interaction zone points at one.
//
// The receiver contract's operations are declared again here, forwarding to the zone's, so that
// the contract calls the zone's operations and any subclass's overrides of them.
class ImmutableStorageZone : public BaseStorageZone, public IResourceReceiver {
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
