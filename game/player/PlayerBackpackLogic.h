#pragma once
#include <memory>

#include "core/collections/ObservableDictionary.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/player/BackpackZoneLogic.h"

namespace magicshop {

// The player's backpack contents: besides the item lists it keeps the saved per-kind counts of
// the player record (PlayerDB.storedResourceAmounts) up to date, which the interface shows.
// The record is taken from the registry when the logic is made; without one the counts are not
// kept and the backpack still works.
class PlayerBackpackLogic : public BackpackZoneLogic {
public:
    PlayerBackpackLogic(std::shared_ptr<ResourceList> containedObjects, int capacity,
                        GridZonePattern pattern);

    // The first item of a kind sets its count to 1 (whatever the record held); later ones add 1.
    void AddItemOnResourceTypeData(const engine::Ref<IBaseResource>& resource) override;
    // As the base, and the kind's count goes down by one.
    bool TryPopObject(const ResourceType& type, engine::Ref<IBaseResource>& result) override;
    using BackpackZoneLogic::TryPopObject;

    ObservableDictionary<ResourceType, int>* BindedStorageResources() const { return bindedStorageResources; }

private:
    // Keeps the record (and so the dictionary) alive while the logic uses it.
    std::shared_ptr<PlayerDB> playerDB;
    ObservableDictionary<ResourceType, int>* bindedStorageResources = nullptr;
};

}  // namespace magicshop
