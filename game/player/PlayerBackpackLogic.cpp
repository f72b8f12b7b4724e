/*
 * Keeps two views of the backpack in step: the per-kind item lists and, where a player record was
 * found, its saved counts. Adding raises the count around the list update; popping takes the
 * newest item of a kind, lowers the count and then tells listeners.
 */
#include "game/player/PlayerBackpackLogic.h"

#include <utility>

#include "core/registry/MC.h"

namespace magicshop {

PlayerBackpackLogic::PlayerBackpackLogic(std::shared_ptr<ResourceList> list, int capacity,
                                         GridZonePattern pattern)
    : BackpackZoneLogic(std::move(list), capacity, std::move(pattern)) {
    if (MC::Instance()->GetSingleComponent<PlayerDB>(this, playerDB) && playerDB)
        bindedStorageResources = &playerDB->storedResourceAmounts;
}

void PlayerBackpackLogic::AddItemOnResourceTypeData(const engine::Ref<IBaseResource>& resource) {
    IBaseResource* item = resource.Peek();
    if (item == nullptr) return;
    const ResourceType& type = item->Type();
    if (ResourceList* list = resourceTypeData.Find(type)) {
        if (bindedStorageResources) {
            // A record emptied meanwhile (a load) counts from zero rather than failing.
            const int* current = bindedStorageResources->Find(type);
            bindedStorageResources->Set(type, (current ? *current : 0) + 1);
        }
        list->push_back(resource);
        return;
    }
    // No list for this kind yet, so the count restarts: a saved 5 becomes 1 here, not 6.
    if (bindedStorageResources) bindedStorageResources->Set(type, 1);
    BackpackZoneLogic::AddItemOnResourceTypeData(resource);
}

bool PlayerBackpackLogic::TryPopObject(const ResourceType& type, engine::Ref<IBaseResource>& result) {
    result.Reset();
    if (!CheckReady()) return false;
    if (containedObjects->empty()) return false;
    int index = FindLast(type);
    if (index < 0) return false;
    // Copied out before the erase, which destroys the element it comes from.
    result = (*containedObjects)[static_cast<size_t>(index)];
    containedObjects->erase(containedObjects->begin() + index);
    if (bindedStorageResources) {
        const int* current = bindedStorageResources->Find(type);
        bindedStorageResources->Set(type, (current ? *current : 0) - 1);
    }
    RemoveFromTypeData(type, result);
    // Raised last, so listeners find the contents, the count and the type lists already reduced.
    SentCallback.Invoke();
    return true;
}

}  // namespace magicshop
