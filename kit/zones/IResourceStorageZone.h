#pragma once
#include <memory>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "kit/resources/IBaseResource.h"

namespace magicshop {

// A place that holds resource items up to a capacity.
class IResourceStorageZone {
public:
    virtual ~IResourceStorageZone() = default;

    virtual engine::Event<>& ReceivedCallback() = 0;
    virtual engine::Event<>& SentCallback() = 0;
    virtual int Capacity() const = 0;
    virtual void SetCapacity(int value) = 0;
    virtual int ObjectsCount() const = 0;
    virtual bool CanReceive() const = 0;
    virtual bool HasObject() const = 0;
    // The zone's own item list (shared, not a copy).
    virtual std::shared_ptr<ResourceList> ContainedObjects() const = 0;
    virtual bool TryReceive(const engine::Ref<IBaseResource>& target) = 0;
    virtual bool TryPop(engine::Ref<IBaseResource>& target) = 0;
};

}  // namespace magicshop
