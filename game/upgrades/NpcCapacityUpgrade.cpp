/*
 * Passes a level's customer configuration to the customer manager found in the registry.
 */
#include "game/upgrades/NpcCapacityUpgrade.h"

#include "core/registry/MC.h"
#include "game/upgrades/IUpgradableNpcManager.h"

namespace magicshop {

// Without a record for the level or a registered manager, nothing is replaced and the current
// configuration stays.
void NpcCapacityUpgrade::Setup(int lvl) {
    const NpcCapacityLvlData* data = FindLvlData(lvlDatas, lvl);
    if (data == nullptr) return;
    IUpgradableNpcManager* npcManager = nullptr;
    if (!MC::Instance()->GetSingleComponent(this, npcManager)) return;
    npcManager->SetConfig(data->attachedConfig);
}

void NpcCapacityUpgrade::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "lvlDatas", lvlDatas);
}

}  // namespace magicshop
