#pragma once
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/collections/SerializedDictionary.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/player/BackpackZoneLogic.h"
#include "kit/zones/BaseStorageZone.h"
#include "kit/zones/IResourceReceiver.h"

namespace magicshop {

// The stack of items a character carries. Its slots are objects hanging from the anchor on the
// character's back (the grid's center), laid out on the zone's grid and spinning while anything
// is carried. An item flies along a jump arc that follows its slot as the carrier walks; it is
// bound to the slot when it lands. Items leave by kind, most recent first, and the rest are
// packed down into the lowest slots.
//
// The backpack has no contents until its owner's interacter calls Init with its own item list.
class BackpackStorageZone : public BaseStorageZone, public IResourceReceiver {
public:
    static constexpr std::string_view NoSlotTemplate =
        "The backpack has no backpackSlotTemplate; its slots are empty objects.";
    static constexpr std::string_view NoSlot = "The backpack has no slot {0}.";

    BackpackStorageZone() { RequestFrameCalls(kUpdate); }

    // The receiver and sender contracts call the backpack's own operations.
    engine::Event<>& ReceivedCallback() override { return ResourcesZone::ReceivedCallback(); }
    std::shared_ptr<std::vector<ResourceType>> GetAcceptedMatchers() override {
        return ResourcesZone::GetAcceptedMatchers();
    }

    int Capacity() const override;
    // Changes the logic's capacity, then grows the slot pool to it (slots are never removed).
    void SetCapacity(int value) override;
    // Landed and in-flight items together stay below the capacity.
    bool CanReceive() const override;
    // Sends the item along a dynamic jump into slot ObjectsCount + fliedResourceNumber; when it
    // lands it joins the contents, is bound to its slot and ReceivedCallback is raised.
    bool TryReceive(const engine::Ref<IBaseResource>& target) override;
    // Any kind: the most recent item, unbound from its slot. The per-kind lists are not touched.
    bool TryPop(engine::Ref<IBaseResource>& item) override;
    // The most recent item of `type`; the rest are re-seated, then SentCallback is raised.
    virtual bool TryPop(const ResourceType& type, engine::Ref<IBaseResource>& item);
    // Takes back an item just popped by kind that its receiver refused: it goes back to
    // `index` of the contents (where the pop took it from), is bound to its slot and
    // ReceivedCallback is raised. False when the item is gone or the backpack is full.
    virtual bool TryPutBack(const engine::Ref<IBaseResource>& item, int index);
    // Where in the contents the next pop of `type` takes its item from; -1 when none is carried.
    int IndexOfLast(const ResourceType& type) const;
    void Init(std::shared_ptr<ResourceList> list, int capacity) override;

    virtual engine::Transform* Anchor() const;
    virtual int GetResourceCount(const ResourceType& type) const;
    virtual engine::Vector3 GetLocalItemPositionForResource(int index);
    virtual void BindToAnchor(IBaseResource& item, engine::Transform& anchor);
    virtual void RefreshPositionResources();
    virtual void UnBindFromAnchor(engine::Transform& target);

    // Gives every carried item back to the object pool and empties the backpack (a customer
    // leaving the shop).
    void Reset();

    int FliedResourceNumber() const { return fliedResourceNumber; }
    const std::vector<engine::Ref<engine::GameObject>>& BackpackSlots() const { return backpackSlots; }
    BackpackZoneLogic* Logic() const { return backpackLogic; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    float jumpDuration = 0.2f;   // seconds of an item's flight into its slot
    float rotateSpeed = 100.0f;  // degrees per second of the slots' spin
    engine::AssetRef<engine::ObjectTemplate> backpackSlotTemplate;
    SerializedDictionary<ResourceType, engine::Vector3> resourcesOffsetPreferences;

protected:
    void Update() override;

    // Takes `made` as the zone's contents logic (with the grid of the editor settings).
    void InstallLogic(std::unique_ptr<BackpackZoneLogic> made);
    // Makes slot objects up to the capacity: each hangs from the anchor at its grid position,
    // with a spin axis of three whole-number components drawn from 0 to 359.
    void UpdateBackpackSlotsPool();
    engine::Transform* SlotTransform(int index) const;
    // The slot of the item's place in the contents; null when it is not carried.
    engine::Transform* SlotOfContained(const engine::Ref<IBaseResource>& item) const;
    // Where a carried item sits in its slot: its kind's offset, or the slot's origin.
    engine::Vector3 OffsetOf(const IBaseResource& item) const;

    int fliedResourceNumber = 0;
    std::unordered_map<const engine::Transform*, engine::Ref<engine::Transform>> previousResourceParents;
    std::vector<engine::Ref<engine::GameObject>> backpackSlots;
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Vector3>> rotationData;
    BackpackZoneLogic* backpackLogic = nullptr;  // the zone's logic, typed
};

}  // namespace magicshop
