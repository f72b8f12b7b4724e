/*
 * Refills a zone with newly made items and counts a zone's items by kind. Both restoring methods
 * go through ForceAdd, which checks the zone, gets a creator and makes the items one by one; they
 * differ only in the callback that puts each item in place.
 */
#include "game/player/StorageZoneExtensions.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "game/player/PrecalculatedImmutableStorage.h"
#include "game/production/ResourcesCreatorLoader.h"

namespace magicshop {

namespace {

// Makes up to `count` items of `type` and hands each to `place`; false when the creator cannot
// be had or stops making the kind.
bool ForceAdd(ResourcesZone& zone, const ResourceType& type, int count,
              const std::function<void(IBaseResource&)>& place) {
    // Checked once for the whole batch: a zone with room for one item still gets all 5 of a count
    // of 5.
    if (!zone.CanReceive()) return false;
    std::shared_ptr<ResourcesCreator> creator;
    if (!ResourcesCreatorLoader::TryLoadResourceCreator(creator)) return false;
    // A count of zero or less places nothing and still ends in true.
    for (int i = 0; i < count; ++i) {
        IBaseResource* item = creator->Get(type);
        if (item == nullptr) {
            engine::Log::Error(std::string(StorageZoneExtensions::CantCreateResource) + type.Value());
            return false;
        }
        place(*item);
    }
    return true;
}

}  // namespace

bool StorageZoneExtensions::TryForceAddByType(ResourcesZone& zone, const ResourceType& type, int count) {
    return ForceAdd(zone, type, count, [&zone](IBaseResource& item) {
        // The position is read before the append, while the new item does not yet take up a slot.
        item.CacheTransform()->SetPosition(zone.GetItemPosition());
        zone.ContainedObjects()->emplace_back(&item);
    });
}

bool StorageZoneExtensions::TryForceAddRotateByType(PrecalculatedImmutableStorage& zone,
                                                    const ResourceType& type, int count) {
    return ForceAdd(zone, type, count, [&zone](IBaseResource& item) { zone.AddSavedResource(&item); });
}

SerializedDictionary<ResourceType, int> StorageZoneExtensions::GetSerializableStorageData(
    const ResourcesZone& zone) {
    SerializedDictionary<ResourceType, int> counts;
    for (const engine::Ref<IBaseResource>& held : *zone.ContainedObjects()) {
        IBaseResource* item = held.Get();
        if (item == nullptr) continue;  // a destroyed item has no kind left to count
        // Contents of kinds A, B, A give A = 2 and B = 1: the first of a kind adds its entry,
        // later ones raise it.
        if (int* count = counts.Find(item->Type()))
            ++*count;
        else
            counts.Add(item->Type(), 1);
    }
    return counts;
}

}  // namespace magicshop
