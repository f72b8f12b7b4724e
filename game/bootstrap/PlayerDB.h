#pragma once
#include "core/collections/ObservableDictionary.h"
#include "core/collections/SerializedObservableData.h"
#include "core/registry/ISingleComponent.h"
#include "engine/serialization/FieldVisitor.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// The player's saved state. The movement and capacity values are written again from the upgrade
// levels at every start, so their saved values are overwritten before use.
class PlayerDB : public ISingleComponent {
public:
    float speed = 0;
    float rotateSpeed = 0;
    // Animation speed factor while moving.
    float speedMultiplier = 0;
    // Backpack capacity.
    int capacity = 0;
    // The wallet.
    SerializedObservableData<int> coins;
    // Coins of the wallet that are still flying to the player (a coin is the player's from the
    // moment it is handed over): the coin counter shows them when they land. Not saved.
    SerializedObservableData<int> coinsArriving;
    // Items of each kind in the backpack; emptied after every load.
    ObservableDictionary<ResourceType, int> storedResourceAmounts;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
