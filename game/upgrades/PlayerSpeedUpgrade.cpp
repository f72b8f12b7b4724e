/*
 * Copies a level's movement values into the shared player record, then tells the subscribers of
 * the upgrade.
 */
#include "game/upgrades/PlayerSpeedUpgrade.h"

#include <memory>

#include "core/registry/MC.h"
#include "game/bootstrap/PlayerDB.h"

namespace magicshop {

void PlayerSpeedUpgrade::Setup(int lvl) {
    const PlayerSpeedLvlData* data = FindLvlData(playerUpgradesData, lvl);
    if (data == nullptr) return;
    std::shared_ptr<PlayerDB> playerDB;
    if (!MC::Instance()->GetSingleComponent(this, playerDB)) return;
    playerDB->speedMultiplier = data->speedMultiplier;
    playerDB->rotateSpeed = data->rotateSpeed;
    // Speed goes last, so whatever reacts to a change of speed finds the other two values already
    // updated.
    playerDB->speed = data->speed;
    InvokeLvlDataUpdatedEvent();
}

void PlayerSpeedUpgrade::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "playerUpgradesData", playerUpgradesData);
}

}  // namespace magicshop
