#pragma once
#include "game/upgrades/NpcCapacityLvlData.h"
#include "game/upgrades/UpgradeData.h"

namespace magicshop {

// Customer traffic (asset type "NpcCapacityUpgrade"): each level carries a whole customer
// configuration, which replaces the customer manager's current one.
class NpcCapacityUpgrade : public UpgradeData {
public:
    SerializedDictionary<int, NpcCapacityLvlData> lvlDatas;

    // Hands the level's configuration to the customer manager. Raises no LvlDataUpdated.
    void Setup(int lvl) override;
    int GetUpgradeCost(int targetLvl) override { return CostOf(lvlDatas, targetLvl); }

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
