#pragma once
#include <memory>

#include "core/collections/ObservableDictionary.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/IResourcesInteracter.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

class ITransactionModel;

// A party to a shelf or cashbox transaction: a customer.
class ITransactionActor {
public:
    using ResourceCounts = ObservableDictionary<ResourceType, int>;

    virtual ~ITransactionActor() = default;

    // A component of the actor that hosts the timed routines run on its behalf (the payment).
    virtual engine::Component* HostComponent() = 0;
    virtual engine::Transform* CacheTransform() = 0;
    // The shopping list as drawn: kind to number of items wanted, in the order drawn.
    virtual std::shared_ptr<ResourceCounts> RequiredResourceData() const = 0;
    virtual BackpackStorageZone* Backpack() const = 0;
    virtual IResourcesInteracter* Interacter() const = 0;

    // The actor has arrived at the point `model` gave it.
    virtual void StartTransaction(ITransactionModel* model) = 0;
    // Move up to this queue point.
    virtual void SetQueueTargetPoint(engine::Vector3 targetPosition, engine::Quaternion targetRotation) = 0;
    // Leave towards this point.
    virtual void SetLeavePoint(engine::Vector3 targetPosition, engine::Quaternion targetRotation) = 0;
};

}  // namespace magicshop
