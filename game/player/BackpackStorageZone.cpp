/*
 * Moves items into and out of a carried stack and keeps their scene objects in step with the
 * contents held by BackpackZoneLogic. Init must come first, as it installs the logic and makes the
 * slots. TryReceive reserves a slot through fliedResourceNumber and starts a flight; the item
 * joins the contents on landing. Item i of the contents sits in slot i, so a pop by kind or a
 * put-back ends with RefreshPositionResources. The parent an item had before it was bound is
 * remembered and given back when it leaves.
 */
#include "game/player/BackpackStorageZone.h"

#include <string>

#include "core/extensions/EngineObjectExtension.h"
#include "core/pool/ObjectPooler.h"
#include "engine/base/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/serialization/MathFields.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/IResourceExtensions.h"

namespace magicshop {

// Zero before Init, which makes CanReceive refuse every item until there is a logic to hold it.
int BackpackStorageZone::Capacity() const {
    return logic ? logic->Capacity() : 0;
}

void BackpackStorageZone::SetCapacity(int value) {
    if (!CheckInitialized()) return;
    logic->RefreshCapacity(value);
    UpdateBackpackSlotsPool();
}

bool BackpackStorageZone::CanReceive() const {
    // With capacity 5, three items carried and one in flight, 4 < 5 accepts another; after that 5
    // < 5 refuses, although only three have landed.
    return ObjectsCount() + fliedResourceNumber < Capacity();
}

void BackpackStorageZone::Init(std::shared_ptr<ResourceList> list, int capacity) {
    defaultPattern = GridZonePattern(defaultPatternPreferences);
    InstallLogic(std::make_unique<BackpackZoneLogic>(std::move(list), capacity, defaultPattern));
    // The records belong to items of the previous contents and are keyed by raw pointers, so they
    // must not outlive them.
    previousResourceParents.clear();
    UpdateBackpackSlotsPool();
}

void BackpackStorageZone::InstallLogic(std::unique_ptr<BackpackZoneLogic> made) {
    // Taken before the move, which leaves `made` empty. Both pointers name the same object, so the
    // logic must be replaced through here or backpackLogic would dangle.
    backpackLogic = made.get();
    logic = std::move(made);
}

engine::Transform* BackpackStorageZone::Anchor() const {
    return defaultPatternPreferences.center.Get();
}

int BackpackStorageZone::GetResourceCount(const ResourceType& type) const {
    return backpackLogic ? backpackLogic->CountOf(type) : 0;
}

engine::Vector3 BackpackStorageZone::GetLocalItemPositionForResource(int index) {
    if (!CheckInitialized()) return engine::Vector3::Zero();
    return backpackLogic->GetLocalItemPositionForResource(Anchor(), index);
}

engine::Transform* BackpackStorageZone::SlotTransform(int index) const {
    if (index < 0 || index >= static_cast<int>(backpackSlots.size())) return nullptr;
    engine::GameObject* slot = backpackSlots[static_cast<size_t>(index)].Get();
    return slot ? slot->transform() : nullptr;
}

engine::Transform* BackpackStorageZone::SlotOfContained(const engine::Ref<IBaseResource>& item) const {
    std::shared_ptr<ResourceList> items = ContainedObjects();
    // Searches from the top, so an item listed twice resolves to its most recent place.
    for (size_t i = items->size(); i-- > 0;)
        if ((*items)[i] == item) return SlotTransform(static_cast<int>(i));
    return nullptr;
}

void BackpackStorageZone::UpdateBackpackSlotsPool() {
    if (!logic) return;
    engine::Scene& scene = GetScene();
    engine::Transform* anchor = Anchor();
    if (!backpackSlotTemplate && static_cast<int>(backpackSlots.size()) < Capacity())
        engine::Log::Warning(NoSlotTemplate);
    // Starts at the current slot count: going from 4 to 6 makes slots 4 and 5, while a smaller
    // capacity makes none and leaves the existing slots alone.
    for (int i = static_cast<int>(backpackSlots.size()); i < Capacity(); ++i) {
        engine::GameObject* slot = backpackSlotTemplate ? scene.Instantiate(*backpackSlotTemplate, anchor)
                                                        : scene.CreateGameObject("BackpackSlot", anchor);
        // A template that cannot be copied has been reported; an empty object holds the slot.
        if (slot == nullptr) slot = scene.CreateGameObject("BackpackSlot", anchor);
        backpackSlots.emplace_back(slot);
        engine::Transform& transform = slot->GetTransform();
        transform.SetParent(anchor);
        transform.SetLocalPosition(GetLocalItemPositionForResource(i));
        engine::Random& random = scene.GetRandom();
        engine::Vector3 axis{static_cast<float>(random.Range(0, 360)),
                             static_cast<float>(random.Range(0, 360)),
                             static_cast<float>(random.Range(0, 360))};
        rotationData.emplace_back(engine::Ref<engine::Transform>(&transform), axis);
    }
}

void BackpackStorageZone::Update() {
    if (ObjectsCount() <= 0) return;
    // At 100 degrees per second, a frame of 0.02 seconds turns each slot by 2 degrees on top of
    // its current rotation.
    float angle = rotateSpeed * engine::Time::DeltaTime();
    for (const auto& [slotRef, axis] : rotationData) {
        engine::Transform* slot = slotRef.Get();
        if (slot == nullptr) continue;
        slot->SetLocalRotation(slot->LocalRotation() * engine::Quaternion::AngleAxis(angle, axis));
    }
}

bool BackpackStorageZone::TryReceive(const engine::Ref<IBaseResource>& target) {
    if (!CanReceive()) return false;
    if (EngineObjectExtension::LogIfNull(target)) return false;
    // Flights reserve the places above the landed items: with three carried and one in flight,
    // this item heads for slot 4.
    int index = ObjectsCount() + fliedResourceNumber;
    engine::Transform* slot = SlotTransform(index);
    if (slot == nullptr) {
        engine::Log::Warning(engine::FormatMessage(NoSlot, {std::to_string(index)}));
        return false;
    }
    std::shared_ptr<engine::Sequence> flight =
        IResourceExtensions::DynamicJumpTo(*target.Get(), *slot, jumpDuration);
    // Counted once the flight exists; the refusals above return earlier, so they leave no place
    // reserved.
    ++fliedResourceNumber;

    // The backpack or the slot may be gone when the item lands; then the landing changes nothing.
    engine::Ref<BackpackStorageZone> self(this);
    engine::Ref<engine::Transform> slotRef(slot);
    auto landed = std::make_shared<bool>(false);
    // The flag is set even when the backpack is gone, so that a kill following the completion does
    // not release the same place twice.
    flight->OnComplete([self, slotRef, target, landed] {
        *landed = true;
        BackpackStorageZone* zone = self.Get();
        if (zone == nullptr) return;
        // The reservation ends before the item joins the contents, so it is not counted both as
        // flying and as carried.
        --zone->fliedResourceNumber;
        if (zone->logic) zone->logic->TryReplenish(target);
        IBaseResource* item = target.Get();
        // The slot of the place the item takes in the contents: a pop while it flew has packed
        // the stack down, so the slot it flew to may now belong to the item below it.
        engine::Transform* into = zone->SlotOfContained(target);
        if (into == nullptr) into = slotRef.Get();
        if (item != nullptr && into != nullptr) zone->BindToAnchor(*item, *into);
        zone->ReceivedCallback().Invoke();
    });
    // A flight that never lands (the item was destroyed on the way) gives its slot back.
    flight->OnKill([self, landed] {
        if (*landed) return;
        if (BackpackStorageZone* zone = self.Get()) --zone->fliedResourceNumber;
    });
    return true;
}

bool BackpackStorageZone::TryPop(engine::Ref<IBaseResource>& item) {
    if (!ResourcesZone::TryPop(item)) return false;
    if (IBaseResource* popped = item.Get()) UnBindFromAnchor(*popped->CacheTransform());
    return true;
}

bool BackpackStorageZone::TryPop(const ResourceType& type, engine::Ref<IBaseResource>& item) {
    item.Reset();
    if (!CheckInitialized()) return false;
    if (!backpackLogic->TryPopObject(type, item)) return false;
    if (IBaseResource* popped = item.Get()) UnBindFromAnchor(*popped->CacheTransform());
    // The popped item is already out of the contents and unbound, so this moves just the remaining
    // ones: taking index 1 of four brings the items at 2 and 3 down to slots 1 and 2. Listeners
    // are told afterwards and see the packed stack.
    RefreshPositionResources();
    SentCallback().Invoke();
    return true;
}

bool BackpackStorageZone::TryPutBack(const engine::Ref<IBaseResource>& item, int index) {
    if (!CheckInitialized()) return false;
    IBaseResource* live = item.Get();
    if (live == nullptr) return false;
    if (!backpackLogic->TryPutBack(item, index)) return false;
    // Binding records the item's current parent, which the refresh below does not do; without it a
    // later pop could not restore that parent. The refresh then shifts the items above the
    // insertion up by one slot.
    if (engine::Transform* slot = SlotOfContained(item)) BindToAnchor(*live, *slot);
    RefreshPositionResources();
    ReceivedCallback().Invoke();
    return true;
}

int BackpackStorageZone::IndexOfLast(const ResourceType& type) const {
    return backpackLogic ? backpackLogic->FindLast(type) : -1;
}

engine::Vector3 BackpackStorageZone::OffsetOf(const IBaseResource& item) const {
    const engine::Vector3* offset = resourcesOffsetPreferences.Find(item.Type());
    return offset ? *offset : engine::Vector3::Zero();
}

void BackpackStorageZone::BindToAnchor(IBaseResource& item, engine::Transform& anchor) {
    engine::Transform& transform = *item.CacheTransform();
    // Must be read before SetParent replaces it.
    previousResourceParents[&transform] = engine::Ref<engine::Transform>(transform.Parent());
    transform.SetParent(&anchor, true);
    transform.SetLocalPosition(OffsetOf(item));
}

// Re-seats carried items without touching previousResourceParents: their parent is now a slot, and
// recording it would lose the one from before they were picked up.
void BackpackStorageZone::RefreshPositionResources() {
    std::shared_ptr<ResourceList> items = ContainedObjects();
    for (size_t i = 0; i < items->size(); ++i) {
        IBaseResource* item = (*items)[i].Get();
        engine::Transform* slot = SlotTransform(static_cast<int>(i));
        // A destroyed item still counts as a place, so the items above it keep their slots.
        if (item == nullptr || slot == nullptr) continue;
        engine::Transform& transform = *item->CacheTransform();
        transform.SetParent(slot, true);
        transform.SetLocalPosition(OffsetOf(*item));
    }
}

void BackpackStorageZone::UnBindFromAnchor(engine::Transform& target) {
    auto recorded = previousResourceParents.find(&target);
    if (recorded != previousResourceParents.end()) {
        // A parent destroyed meanwhile leaves the item at the scene root.
        target.SetParent(recorded->second.Get(), true);
        previousResourceParents.erase(recorded);
    } else if (target.Parent() != nullptr && target.Parent() == Anchor()) {
        target.SetParent(nullptr, true);
    }
    // Carried items turn with their spinning slots; clearing the rotation lines the item up with
    // its new parent.
    target.SetLocalRotation(engine::Quaternion::Identity());
}

void BackpackStorageZone::Reset() {
    if (!CheckInitialized()) return;
    ObjectPooler* pooler = nullptr;
    engine::Ref<IBaseResource> item;
    while (TryPop(item)) {
        IBaseResource* popped = item.Get();
        if (popped == nullptr) continue;
        // Looked up at the first live item, so emptying a backpack that holds none needs no
        // pooler. Without a pooler the items are still popped and unbound.
        if (pooler == nullptr) pooler = ObjectPooler::Instance();
        if (pooler != nullptr)
            pooler->TrySendToPool(engine::Ref<engine::GameObject>(popped->CacheSceneObject()));
    }
    // The pops above take items of any kind and leave the per-kind lists as they were, so the
    // counts by kind are cleared here.
    backpackLogic->Reset();
}

void BackpackStorageZone::Fields(engine::FieldVisitor& visitor) {
    ResourcesZone::Fields(visitor);
    engine::Visit(visitor, "jumpDuration", jumpDuration);
    engine::Visit(visitor, "rotateSpeed", rotateSpeed);
    engine::Visit(visitor, "backpackSlotTemplate", backpackSlotTemplate);
    engine::Visit(visitor, "resourcesOffsetPreferences", resourcesOffsetPreferences);
}

}  // namespace magicshop
