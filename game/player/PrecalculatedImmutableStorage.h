#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/player/ImmutableStorageZone.h"

namespace magicshop {

// A shelf whose slots are hand-placed markers instead of a grid. Each marker gives one slot's
// position and rotation; when every marker is taken the markers are used again one layer higher
// (yOffset per layer).
//
// A slot is reserved for an item when the shelf accepts it, before it flies, so two items in the
// air never aim at the same slot; the slot is freed when its item is popped, and the next item
// takes the lowest free slot. A landing item is turned to its slot's rotation; its rotation from
// before is given back when it leaves.
class PrecalculatedImmutableStorage : public ImmutableStorageZone {
public:
    static constexpr std::string_view NoMarkers =
        "The shelf has no precalculatedPositions; its items are placed at the shelf.";

    // Landed and in-flight items together stay below the capacity.
    bool CanReceive() const override;
    // The zone's Init, then one free slot for each slot number 0 … capacity − 1. The slot table
    // is made for the capacity of this moment.
    void Init(std::shared_ptr<ResourceList> list, int capacity) override;
    // Reserves the lowest free slot and lets the item jump there (over actualJumpDuration); on
    // landing the item is turned to the slot's rotation, joins the contents and ReceivedCallback
    // is raised. False, and no flight, when the shelf cannot take one more.
    bool TryReceive(const engine::Ref<IBaseResource>& target) override;
    // The most recently landed item; its slot is freed and its former rotation given back.
    bool TryPop(engine::Ref<IBaseResource>& target) override;

    // Slot ObjectsCount + currentFliedInResourcesNumber.
    engine::Vector3 GetItemPosition() override;
    // Marker (index mod N), raised by yOffset × (index div N) along the world up axis.
    engine::Vector3 GetItemPosition(int index) override;
    virtual engine::Quaternion GetItemRotation();
    // The rotation of marker (index mod N).
    virtual engine::Quaternion GetItemRotation(int index);

    // Places a restored item without flight: at the next slot's position and rotation, entered
    // in the slot table under the current item count and appended to the contents directly (no
    // capacity check, no events).
    void AddSavedResource(const engine::Ref<IBaseResource>& item);

    int CurrentFliedInResourcesNumber() const { return currentFliedInResourcesNumber; }
    // The item in a slot; empty for a free slot or a slot number the table does not have.
    engine::Ref<IBaseResource> SlotItem(int slot) const;
    int SlotCount() const { return static_cast<int>(storageData.size()); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    std::vector<engine::Ref<engine::Transform>> precalculatedPositions;
    float actualJumpDuration = 0.2f;  // seconds
    float yOffset = 0;

protected:
    // The lowest slot number whose entry is free (or missing, for a table made for a smaller
    // capacity).
    int LowestFreeSlot() const;
    void FreeSlotOf(const engine::Ref<IBaseResource>& item);
    // The marker of slot `index`, null when there are none or it is gone.
    engine::Transform* Marker(int index) const;

    int currentFliedInResourcesNumber = 0;
    // Each stored item's rotation from before it landed, by the item's instance id.
    std::unordered_map<int, engine::Quaternion> savedRotations;
    // Slot number to the item in it; an empty handle is a free slot.
    std::map<int, engine::Ref<IBaseResource>> storageData;
};

}  // namespace magicshop
