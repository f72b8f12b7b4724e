#pragma once
#include <memory>

#include "game/player/BackpackStorageZone.h"

namespace magicshop {

// The player's backpack: its contents logic also keeps the saved per-kind counts of the player
// record (PlayerBackpackLogic).
class PlayerBackpack : public BackpackStorageZone {
public:
    // As the base, with the player's logic; the slot pool starts again from an empty list.
    void Init(std::shared_ptr<ResourceList> list, int capacity) override;
};

}  // namespace magicshop
