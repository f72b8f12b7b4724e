/*
 * Writes a level's carrying capacity into the shared player record and the live backpack, then
 * tells the subscribers of the upgrade.
 */
#include "game/upgrades/PlayerCapacityUpgrade.h"

#include <memory>

#include "core/registry/MC.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/player/Player.h"
#include "game/upgrades/BackpackCapacity.h"

namespace magicshop {

void PlayerCapacityUpgrade::Setup(int lvl) {
    const PlayerCapacityLvlData* data = FindLvlData(playerUpgradesData, lvl);
    if (data == nullptr) return;
    const auto& mediator = MC::Instance();
    std::shared_ptr<PlayerDB> playerDB;
    Player* player = nullptr;
    mediator->GetSingleComponent(this, playerDB);
    mediator->GetSingleComponent(this, player);
    // The record is required but the player is not: without a player the capacity is still stored
    // and the event still raised.
    if (playerDB == nullptr) return;
    // The record first: the player reads its capacity from there when the speed changes.
    playerDB->capacity = data->capacity;
    if (player != nullptr) SetBackpackCapacity(*player, data->capacity);
    InvokeLvlDataUpdatedEvent();
}

void PlayerCapacityUpgrade::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "playerUpgradesData", playerUpgradesData);
}

}  // namespace magicshop
