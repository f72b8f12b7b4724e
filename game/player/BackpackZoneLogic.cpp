/*
 * Keeps a carrier's items in one ordered list and, beside it, a list per kind used for counting.
 * Adding, popping by kind and putting back change both, and CountOf is right only as long as they
 * agree. Pops by kind search the main list from its end, so its order decides which item leaves.
 * Slot positions are worked out on first use and cached apart from the contents.
 */
#include "game/player/BackpackZoneLogic.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace magicshop {

namespace {
// Lists of one kind start with room for a few items: most carriers hold a handful of each.
constexpr size_t kTypeListReserve = 4;
}  // namespace

BackpackZoneLogic::BackpackZoneLogic(std::shared_ptr<ResourceList> list, int capacity,
                                     GridZonePattern pattern)
    : Base(list, capacity, std::move(pattern)) {
    // The base makes a list when given none; keep the one it works on.
    containedObjects = Base::ContainedObjects();
}

bool BackpackZoneLogic::CheckReady() const {
    if (isInitialized && containedObjects) return true;
    engine::Log::Warning(Base::NotInitialized);
    return false;
}

bool BackpackZoneLogic::TryReplenish(const engine::Ref<IBaseResource>& item) {
    // An item the base refuses must not reach the per-kind lists, or CountOf would report
    // something that is not carried.
    if (!Base::TryReplenish(item)) return false;
    AddItemOnResourceTypeData(item);
    return true;
}

void BackpackZoneLogic::AddItemOnResourceTypeData(const engine::Ref<IBaseResource>& resource) {
    IBaseResource* item = resource.Peek();
    if (item == nullptr) return;
    ResourceList* list = resourceTypeData.Find(item->Type());
    if (list == nullptr) {
        ResourceList made;
        made.reserve(kTypeListReserve);
        resourceTypeData.Add(item->Type(), std::move(made));
        // The new list was moved into the map, so the pointer has to be fetched again to append to
        // the stored one.
        list = resourceTypeData.Find(item->Type());
    }
    list->push_back(resource);
}

bool BackpackZoneLogic::TryPutBack(const engine::Ref<IBaseResource>& item, int index) {
    if (!CheckReady()) return false;
    if (ObjectsCount() >= Capacity()) return false;
    // With three items, an index of 7 becomes 3 and appends, and -1 becomes 0.
    int at = std::clamp(index, 0, static_cast<int>(containedObjects->size()));
    containedObjects->insert(containedObjects->begin() + at, item);
    // Appending matches the main list's order as long as `index` is the place the last pop of this
    // kind took the item from, above the others of its kind.
    AddItemOnResourceTypeData(item);
    ReplenishedCallback.Invoke();
    return true;
}

int BackpackZoneLogic::FindLast(const ResourceType& type) const {
    // Testing before decrementing lets the unsigned index run down through 0 and skips the loop
    // for an empty list.
    for (size_t i = containedObjects->size(); i-- > 0;) {
        IBaseResource* item = (*containedObjects)[i].Get();
        if (item != nullptr && item->Type() == type) return static_cast<int>(i);
    }
    return -1;
}

void BackpackZoneLogic::RemoveFromTypeData(const ResourceType& type, const engine::Ref<IBaseResource>& item) {
    ResourceList* list = resourceTypeData.Find(type);
    if (list == nullptr) return;
    for (size_t i = list->size(); i-- > 0;) {
        if ((*list)[i] == item) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

bool BackpackZoneLogic::TryPopObject(const ResourceType& type, engine::Ref<IBaseResource>& result) {
    result.Reset();
    if (!CheckReady()) return false;
    int index = FindLast(type);
    if (index < 0) return false;
    // Copied before the erase, which destroys the list's own reference. With red, blue, red,
    // green, popping red takes index 2 and leaves red, blue, green.
    result = (*containedObjects)[static_cast<size_t>(index)];
    RemoveFromTypeData(type, result);
    containedObjects->erase(containedObjects->begin() + index);
    SentCallback.Invoke();
    return true;
}

engine::Vector3 BackpackZoneLogic::GetLocalItemPositionForResource(const engine::Transform* anchor,
                                                                   int index) {
    if (index < 0) return engine::Vector3::Zero();
    size_t slot = static_cast<size_t>(index);
    if (slot < localPositions.size() && localPositions[slot]) return *localPositions[slot];
    engine::Vector3 world = Pattern().GetPosition(index);
    engine::Vector3 local = anchor != nullptr ? anchor->InverseTransformPoint(world) : world;
    // Slots may be asked for out of order: index 5 on an empty cache grows it to six entries and
    // leaves 0 to 4 unset until they are needed.
    if (slot >= localPositions.size()) localPositions.resize(slot + 1);
    localPositions[slot] = local;
    return local;
}

// Clears the shared list in place, so whoever else holds it sees it empty too. Cached slot
// positions stay, as they do not depend on the contents.
void BackpackZoneLogic::Reset() {
    resourceTypeData.clear();
    if (containedObjects) containedObjects->clear();
}

int BackpackZoneLogic::CountOf(const ResourceType& type) const {
    const ResourceList* list = resourceTypeData.Find(type);
    return list ? static_cast<int>(list->size()) : 0;
}

}  // namespace magicshop
