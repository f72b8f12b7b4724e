#pragma once
#include "game/upgrades/PlayerCapacityLvlData.h"
#include "game/upgrades/UpgradeData.h"

namespace magicshop {

// How many items the player carries (asset type "PlayerCapacityUpgrade"). A level is written
// into PlayerDB and then into the player's backpack.
class PlayerCapacityUpgrade : public UpgradeData {
public:
    SerializedDictionary<int, PlayerCapacityLvlData> playerUpgradesData;

    // Writes PlayerDB.capacity, then the backpack's capacity, and raises LvlDataUpdated.
    void Setup(int lvl) override;
    int GetUpgradeCost(int targetLvl) override { return CostOf(playerUpgradesData, targetLvl); }

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
