/*
 * Stores items on marker slots, using a slot table beside the zone's own contents list. TryReceive
 * reserves a slot and starts a flight; the landing moves the item from the in-flight count into
 * the contents, and a killed flight releases the slot. TryPop lets the base choose the item, then
 * clears its slot and restores its rotation. The table and the contents order can differ, since
 * freed slots are filled lowest first.
 */
#include "game/player/PrecalculatedImmutableStorage.h"

#include <utility>

#include "core/extensions/EngineObjectExtension.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/tweens/Tweens.h"
#include "kit/resources/IResourceExtensions.h"

namespace magicshop {

bool PrecalculatedImmutableStorage::CanReceive() const {
    // Counting items in the air stops the shelf from promising a place twice: with capacity 4,
    // three landed and one flying, 4 < 4 fails.
    return ObjectsCount() + currentFliedInResourcesNumber < Capacity();
}

void PrecalculatedImmutableStorage::Init(std::shared_ptr<ResourceList> list, int capacity) {
    ImmutableStorageZone::Init(std::move(list), capacity);
    storageData.clear();
    savedRotations.clear();
    for (int slot = 0; slot < capacity; ++slot) storageData.emplace(slot, engine::Ref<IBaseResource>());
}

engine::Transform* PrecalculatedImmutableStorage::Marker(int index) const {
    if (precalculatedPositions.empty() || index < 0) return nullptr;
    // Slots beyond the last marker wrap round to the first, so the index may exceed the number of
    // markers.
    return precalculatedPositions[static_cast<size_t>(index) % precalculatedPositions.size()].Get();
}

engine::Vector3 PrecalculatedImmutableStorage::GetItemPosition() {
    return GetItemPosition(ObjectsCount() + currentFliedInResourcesNumber);
}

engine::Vector3 PrecalculatedImmutableStorage::GetItemPosition(int index) {
    if (index == -1) index = ObjectsCount();  // as in every zone: the next free slot
    engine::Transform* marker = Marker(index);
    // Besides giving a fallback place, this return keeps an empty marker list from reaching the
    // division below as a zero divisor.
    if (marker == nullptr) {
        engine::Log::Warning(NoMarkers);
        return GetTransform().Position();
    }
    // With 4 markers, index 9 falls on marker 1 (9 mod 4) in layer 2 (9 / 4), so it is raised by 2
    // x yOffset.
    int layer = index / static_cast<int>(precalculatedPositions.size());
    return marker->Position() + engine::Vector3::Up() * (yOffset * static_cast<float>(layer));
}

engine::Quaternion PrecalculatedImmutableStorage::GetItemRotation() {
    return GetItemRotation(ObjectsCount() + currentFliedInResourcesNumber);
}

engine::Quaternion PrecalculatedImmutableStorage::GetItemRotation(int index) {
    if (index == -1) index = ObjectsCount();
    engine::Transform* marker = Marker(index);
    return marker ? marker->Rotation() : GetTransform().Rotation();
}

// Relies on the map being sorted by slot number. If slots 0 and 2 are taken and 1 is empty the
// result is 1; if all of 0 to 2 are taken it is 3, one past the table.
int PrecalculatedImmutableStorage::LowestFreeSlot() const {
    int slot = 0;
    for (const auto& [number, item] : storageData) {
        if (number != slot) return slot;  // a gap in the table is free too
        if (item.IsEmpty()) return slot;
        ++slot;
    }
    return slot;
}

// Searches by item rather than by number, because an item's place in the contents does not tell
// its slot.
void PrecalculatedImmutableStorage::FreeSlotOf(const engine::Ref<IBaseResource>& item) {
    for (auto& [number, held] : storageData)
        if (!held.IsEmpty() && held == item) {
            held.Reset();
            return;
        }
}

engine::Ref<IBaseResource> PrecalculatedImmutableStorage::SlotItem(int slot) const {
    auto found = storageData.find(slot);
    return found == storageData.end() ? engine::Ref<IBaseResource>() : found->second;
}

bool PrecalculatedImmutableStorage::TryReceive(const engine::Ref<IBaseResource>& target) {
    if (!CheckInitialized()) return false;
    if (!CanReceive()) return false;
    if (EngineObjectExtension::LogIfNull(target)) return false;
    int slot = LowestFreeSlot();
    // Reserved before the flight starts, so the next call already sees this slot as taken.
    storageData[slot] = target;
    std::shared_ptr<engine::Sequence> flight =
        IResourceExtensions::JumpTo(*target.Get(), GetItemPosition(slot), actualJumpDuration);
    ++currentFliedInResourcesNumber;

    // The shelf may be destroyed while the item flies; then the landing changes nothing.
    engine::Ref<PrecalculatedImmutableStorage> self(this);
    // Shared by both callbacks, which outlive this call. It lets a kill that follows a landing do
    // nothing; otherwise the in-flight count would drop twice for one item.
    auto landed = std::make_shared<bool>(false);
    flight->OnComplete([self, target, slot, landed] {
        *landed = true;
        PrecalculatedImmutableStorage* shelf = self.Get();
        if (shelf == nullptr) return;
        // Lowered before the item joins the contents, so that it is not counted as both flying and
        // landed.
        --shelf->currentFliedInResourcesNumber;
        if (IBaseResource* item = target.Get()) {
            engine::Transform& transform = *item->CacheTransform();
            // Must be read before the next line overwrites it; TryPop looks it up by the same
            // instance id.
            shelf->savedRotations[item->InstanceId()] = transform.Rotation();
            transform.SetRotation(shelf->GetItemRotation(slot));
        }
        if (shelf->logic) shelf->logic->TryReplenish(target);
        shelf->ReceivedCallback().Invoke();
    });
    // A flight that never lands (the item was destroyed on the way) gives its slot back.
    flight->OnKill([self, target, slot, landed] {
        if (*landed) return;
        PrecalculatedImmutableStorage* shelf = self.Get();
        if (shelf == nullptr) return;
        --shelf->currentFliedInResourcesNumber;
        auto reserved = shelf->storageData.find(slot);
        // The entry is compared with the item because Init may have rebuilt the table during the
        // flight, and the slot may then hold something else.
        if (reserved != shelf->storageData.end() && reserved->second == target) reserved->second.Reset();
    });
    return true;
}

bool PrecalculatedImmutableStorage::TryPop(engine::Ref<IBaseResource>& target) {
    if (!ImmutableStorageZone::TryPop(target)) return false;
    FreeSlotOf(target);
    if (IBaseResource* item = target.Get()) {
        auto saved = savedRotations.find(item->InstanceId());
        // Items placed by AddSavedResource have no entry here and leave with the rotation they
        // have on the shelf.
        if (saved != savedRotations.end()) {
            item->CacheTransform()->SetRotation(saved->second);
            savedRotations.erase(saved);
        }
    }
    return true;
}

void PrecalculatedImmutableStorage::AddSavedResource(const engine::Ref<IBaseResource>& item) {
    if (!CheckInitialized()) return;
    if (EngineObjectExtension::LogIfNull(item)) return;
    engine::Transform& transform = *item->CacheTransform();
    transform.SetPositionAndRotation(GetItemPosition(), GetItemRotation());
    storageData[ObjectsCount()] = item;
    logic->ContainedObjects()->push_back(item);
}

void PrecalculatedImmutableStorage::Fields(engine::FieldVisitor& visitor) {
    ImmutableStorageZone::Fields(visitor);
    engine::Visit(visitor, "precalculatedPositions", precalculatedPositions);
    engine::Visit(visitor, "actualJumpDuration", actualJumpDuration);
    engine::Visit(visitor, "yOffset", yOffset);
}

}  // namespace magicshop
