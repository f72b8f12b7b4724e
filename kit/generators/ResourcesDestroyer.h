#pragma once
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"
#include "kit/resources/ResourcesCreator.h"
#include "kit/zones/IResourceReceiver.h"

namespace magicshop {

// The kit's sink of resource items: it takes any number of items, lets each jump into itself and
// gives it back to the object pool when its own jump ends. It has no capacity.
class ResourcesDestroyer : public engine::Component, public IResourceReceiver {
public:
    ResourcesDestroyer() { RequestFrameCalls(0); }

    // Takes the ResourcesCreator from the service registry (a miss is logged by the registry).
    void Init();

    // Raised when an item has been given back to the pool.
    engine::Event<>& ReceivedCallback() override { return receivedCallback_; }
    bool CanReceive() const override { return true; }
    // The kinds offered to senders: the destroyer's own list.
    std::shared_ptr<std::vector<ResourceType>> GetAcceptedMatchers() override {
        return acceptedResourcesTypes;
    }
    // Starts the item's jump to the destroyer's position plus jumpOffset; when it lands the item
    // goes back to the pool and ReceivedCallback is raised. True for every live item.
    bool TryReceive(const engine::Ref<IBaseResource>& target) override;

    engine::Transform* CacheTransform();
    const std::shared_ptr<ResourcesCreator>& Creator() const { return creator_; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    std::shared_ptr<std::vector<ResourceType>> acceptedResourcesTypes =
        std::make_shared<std::vector<ResourceType>>();
    float resourceJumpDuration = 0.5f;  // seconds
    engine::Vector3 jumpOffset;

private:
    std::shared_ptr<ResourcesCreator> creator_;
    engine::Ref<engine::Transform> cacheTransform_;
    engine::Event<> receivedCallback_;
};

}  // namespace magicshop
