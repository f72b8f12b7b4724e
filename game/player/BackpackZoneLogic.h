#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/collections/OrderedMap.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/ResourceType.h"
#include "kit/zones/CommonStorageZoneLogic.h"

namespace magicshop {

// The contents of a backpack: the carrier's item list (oldest first) plus, for each kind, its
// items in arrival order, so that a kind can be counted and the most recent item of a kind taken
// out of the middle of the stack. A kind's list is made with its first item and kept when it
// empties. Slot positions are cached in the anchor's local space, so a walking, turning carrier
// keeps its slots.
class BackpackZoneLogic : public CommonStorageZoneLogic<IBaseResource> {
    using Base = CommonStorageZoneLogic<IBaseResource>;

public:
    using TypeData = OrderedMap<ResourceType, ResourceList>;

    BackpackZoneLogic(std::shared_ptr<ResourceList> containedObjects, int capacity, GridZonePattern pattern);

    // The any-kind pop of the base stays reachable next to the kind-based one.
    using Base::TryPopObject;

    // The base add (refused when full), then the item joins its kind's list.
    bool TryReplenish(const engine::Ref<IBaseResource>& item) override;

    // The most recent item of `type`: removed from its kind's list and from the item list, then
    // SentCallback. False, with an empty result, when no item of that kind is carried.
    virtual bool TryPopObject(const ResourceType& type, engine::Ref<IBaseResource>& result);
    virtual void AddItemOnResourceTypeData(const engine::Ref<IBaseResource>& resource);
    // Puts an item that was just popped by kind back at `index` of the item list (clamped to
    // the list) and on top of its kind's list, where the pop took it from. False when full.
    virtual bool TryPutBack(const engine::Ref<IBaseResource>& item, int index);
    // Position in the item list of the most recent live item of `type`; -1 when none.
    int FindLast(const ResourceType& type) const;

    // Slot `index` of the grid in `anchor`'s local space (the world position when there is no
    // anchor); computed once per slot.
    engine::Vector3 GetLocalItemPositionForResource(const engine::Transform* anchor, int index);

    // Empties the per-kind table and the item list.
    virtual void Reset();

    const TypeData& ResourceTypeData() const { return resourceTypeData; }
    // Items carried of `type` (0 for a kind never carried).
    int CountOf(const ResourceType& type) const;

protected:
    // Removes `item` from its kind's list (the most recent entry equal to it).
    void RemoveFromTypeData(const ResourceType& type, const engine::Ref<IBaseResource>& item);
    bool CheckReady() const;

    std::shared_ptr<ResourceList> containedObjects;
    std::vector<std::optional<engine::Vector3>> localPositions;
    TypeData resourceTypeData;
};

}  // namespace magicshop
