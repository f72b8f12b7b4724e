#pragma once
#include "game/upgrades/PlayerSpeedLvlData.h"
#include "game/upgrades/UpgradeData.h"

namespace magicshop {

// The player's movement speed, turning speed and walk animation speed (asset type
// "PlayerSpeedUpgrade"). A level is written into PlayerDB, where the movement controller reads it.
class PlayerSpeedUpgrade : public UpgradeData {
public:
    SerializedDictionary<int, PlayerSpeedLvlData> playerUpgradesData;

    // Writes speedMultiplier, rotateSpeed and then speed, and raises LvlDataUpdated.
    void Setup(int lvl) override;
    int GetUpgradeCost(int targetLvl) override { return CostOf(playerUpgradesData, targetLvl); }

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
