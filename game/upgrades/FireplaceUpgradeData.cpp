/*
 * Applies a fireplace upgrade level by finding the registered fireplace of the same kind and
 * handing it the level's record. MatcherFor covers the opposite direction, from a fireplace's kind
 * to its upgrade.
 */
#include "game/upgrades/FireplaceUpgradeData.h"

#include <utility>

#include "core/registry/MC.h"

namespace magicshop {

void FireplaceUpgradeData::Setup(int lvl) {
    IUpgradableFireplace* fireplace = FindAssociatedFireplace();
    if (fireplace == nullptr) return;
    fireplace->TrySetLvl(FindLvlData(lvlDatas, lvl));
    InvokeLvlDataUpdatedEvent();
}

UpgradeMatcher FireplaceUpgradeData::MatcherFor(ResourceType generatingType) {
    // The kind is moved into the closure, so the matcher owns it and may outlive the caller's
    // value.
    return [type = std::move(generatingType)](const UpgradeData& upgrade) {
        const auto* fireplaceUpgrade = dynamic_cast<const FireplaceUpgradeData*>(&upgrade);
        // The cast gives null for other kinds of upgrade, so the null test must come first.
        return fireplaceUpgrade != nullptr && fireplaceUpgrade->FireplaceType().Equals(type);
    };
}

IUpgradableFireplace* FireplaceUpgradeData::FindAssociatedFireplace() const {
    RegisteredList<IUpgradableFireplace> fireplaces;
    if (!MC::Instance()->GetComponents(this, fireplaces, false) || fireplaces.IsNull()) return nullptr;
    for (IUpgradableFireplace* fireplace : fireplaces)
        if (fireplace != nullptr && fireplace->GeneratingType().Equals(fireplaceType)) return fireplace;
    return nullptr;
}

void FireplaceUpgradeData::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "fireplaceType", fireplaceType);
    engine::Visit(visitor, "lvlDatas", lvlDatas);
}

}  // namespace magicshop
