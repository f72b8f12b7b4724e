/*
 * Passes a level's price table to the cashbox found in the registry.
 */
#include "game/upgrades/ItemCostUpgrade.h"

#include "core/registry/MC.h"
#include "game/upgrades/IUpgradableCashbox.h"

namespace magicshop {

// An unknown level or an absent cashbox ends the call early, so the current prices stay in force.
void ItemCostUpgrade::Setup(int lvl) {
    const ItemCostUpgradeLvlData* data = FindLvlData(lvlDatas, lvl);
    if (data == nullptr) return;
    IUpgradableCashbox* cashbox = nullptr;
    if (!MC::Instance()->GetSingleComponent(this, cashbox)) return;
    cashbox->SetResourcesPrice(data->resourcesPrice);
}

void ItemCostUpgrade::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "lvlDatas", lvlDatas);
}

}  // namespace magicshop
