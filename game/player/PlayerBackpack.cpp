/*
 * Gives the backpack the player's own contents logic, built on a fresh grid pattern, then empties
 * the slot lists and refills the pool.
 */
#include "game/player/PlayerBackpack.h"

#include <utility>

#include "game/player/PlayerBackpackLogic.h"

namespace magicshop {

void PlayerBackpack::Init(std::shared_ptr<ResourceList> list, int capacity) {
    defaultPattern = GridZonePattern(defaultPatternPreferences);
    InstallLogic(std::make_unique<PlayerBackpackLogic>(std::move(list), capacity, defaultPattern));
    previousResourceParents.clear();
    backpackSlots.clear();
    UpdateBackpackSlotsPool();
}

}  // namespace magicshop
