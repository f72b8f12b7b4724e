#pragma once
#include "game/upgrades/ItemCostUpgradeLvlData.h"
#include "game/upgrades/UpgradeData.h"

namespace magicshop {

// Item prices (asset type "ItemCostUpgrade"): each level carries a price table, which becomes
// the cashbox's.
class ItemCostUpgrade : public UpgradeData {
public:
    SerializedDictionary<int, ItemCostUpgradeLvlData> lvlDatas;

    // Gives the cashbox the level's price table itself. Raises no LvlDataUpdated.
    void Setup(int lvl) override;
    int GetUpgradeCost(int targetLvl) override { return CostOf(lvlDatas, targetLvl); }

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
