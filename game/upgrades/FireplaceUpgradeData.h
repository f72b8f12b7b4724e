#pragma once
#include "game/upgrades/FireplaceLvlData.h"
#include "game/upgrades/IUpgradableFireplace.h"
#include "game/upgrades/UpgradeData.h"
#include "game/upgrades/UpgradeMatcher.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// The level of the fireplace that produces one kind (asset type "FireplaceUpgradeData"): its
// generation time and storage capacity. There is one such upgrade per fireplace kind.
class FireplaceUpgradeData : public UpgradeData {
public:
    // The kind the associated fireplace generates.
    ResourceType fireplaceType;
    SerializedDictionary<int, FireplaceLvlData> lvlDatas;

    const ResourceType& FireplaceType() const { return fireplaceType; }

    // Accepts the fireplace upgrade of `generatingType`: how a fireplace finds its own upgrade in
    // the upgrade pool.
    static UpgradeMatcher MatcherFor(ResourceType generatingType);

    // Hands the level's record to the associated fireplace and raises LvlDataUpdated, whatever the
    // fireplace made of it. Without an associated fireplace it does nothing at all. A level
    // without a record reaches the fireplace as none, which the fireplace reports.
    void Setup(int lvl) override;
    int GetUpgradeCost(int targetLvl) override { return CostOf(lvlDatas, targetLvl); }

    // The first registered fireplace that generates fireplaceType; null when there is none.
    IUpgradableFireplace* FindAssociatedFireplace() const;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
