#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "core/registry/ISingleComponent.h"
#include "engine/assets/AssetRef.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/upgrades/UpgradeData.h"
#include "game/upgrades/UpgradeMatcher.h"

namespace magicshop {

// Owns the level's pool of upgrades and their levels in the saved game (UpgradeDB.upgradeLvls,
// upgrade id to level). The owners of upgradable features register their upgrade's starting level
// (SetLvlIfNotExist), the level start applies every saved level once (Init), the shop raises
// levels (SetLvl); every level set or registered is announced through UpgradeDataUpdated.
//
// An upgrade has a level only once its owner has registered it. Registering never applies a
// level: that is done by Init, SetupUpgrade and SetLvl. Saved levels of upgrades that are not in
// the pool stay in the record untouched.
class UpgradeController : public engine::Component, public ISingleComponent {
public:
    static constexpr const char* kNotFound = "Not found upgrade in upgrade pool";
    static constexpr const char* kNotInitialized =
        "Upgrade levels are not loaded yet: UpgradeController.Init has not run";

    UpgradeController() { RequestFrameCalls(0); }

    // The upgrade whose level was set or registered.
    engine::Event<UpgradeData*> UpgradeDataUpdated;

    // The upgrade pool, set in the editor; its order is the search order.
    std::vector<engine::AssetRef<UpgradeData>> upgrades;
    const std::vector<engine::AssetRef<UpgradeData>>& Upgrades() const { return upgrades; }

    // Once, at the level start after the level objects are set up: takes UpgradeDB from the
    // registry and applies the saved level of every pool entry that has one, in pool order.
    // Raises no event.
    void Init();

    // Saves `lvl` as the upgrade's level (any level, no range check), applies it and raises
    // UpgradeDataUpdated. Only after Init.
    void SetLvl(UpgradeData& upgrade, int lvl);
    // The same for the first pool entry `matcher` accepts; nothing when there is none.
    void SetLvl(const UpgradeMatcher& matcher, int lvl);

    // Registers an upgrade: saves `defaultLvl` when it has no level yet, keeps a saved one, and in
    // both cases raises UpgradeDataUpdated. Applies nothing. Reads UpgradeDB from the registry, so
    // it may run before Init.
    void SetLvlIfNotExist(const UpgradeMatcher& matcher, int defaultLvl);
    // The first pool entry of class T or of a class derived from T.
    template <typename T>
    void SetLvlIfNotExist(int defaultLvl) {
        SetLvlIfNotExist(MatchType<T>(), defaultLvl);
    }
    void SetLvlIfNotExist(UpgradeData& upgrade, int defaultLvl);

    // Applies the saved level of the first pool entry `matcher` accepts, if it has one (a fireplace
    // built after Init applies its level this way). Raises no event.
    void SetupUpgrade(const UpgradeMatcher& matcher);

    // Whether the upgrade has a saved level (its owner has registered it). Only after Init; false
    // for none.
    bool IsUpgradeExistInDb(const UpgradeData* upgrade) const;

    // The first pool entry `matcher` accepts; false, with an informational line, when none does.
    bool TryFindUpgradeData(const UpgradeMatcher& matcher, UpgradeData*& upgradeData) const;

    // Accepts upgrades of class T or of a class derived from T.
    template <typename T>
    static UpgradeMatcher MatchType() {
        return [](const UpgradeData& upgrade) {
            // An upgrade always is an UpgradeData (and its bases): no cast to test, and none that
            // the optimiser would flag as a comparison of a reference with null.
            if constexpr (std::is_base_of_v<T, UpgradeData>)
                return true;
            else
                return dynamic_cast<const T*>(&upgrade) != nullptr;
        };
    }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    // Saves, applies and announces; `upgradeDB_` is set.
    void ApplyLvl(UpgradeData& upgrade, int lvl);
    void Register(UpgradeDB& upgradeDB, UpgradeData& upgrade, int defaultLvl);
    std::shared_ptr<UpgradeDB> LookUpUpgradeDB();

    std::shared_ptr<UpgradeDB> upgradeDB_;
};

}  // namespace magicshop
