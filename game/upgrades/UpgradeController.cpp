/*
 * Keeps upgrade levels in the saved record and pushes them into the game through each upgrade's
 * Setup. Registration and SetupUpgrade fetch the record from the registry on each call, while
 * SetLvl and IsUpgradeExistInDb use the pointer that Init stores, so these two need Init first.
 * Shop items listen to the event raised here to refresh themselves.
 */
#include "game/upgrades/UpgradeController.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void UpgradeController::Awake() {
    MC::Instance()->Add<UpgradeController>(this, SetMode::Force);
}

void UpgradeController::Init() {
    upgradeDB_ = LookUpUpgradeDB();
    if (upgradeDB_ == nullptr) return;
    for (const engine::AssetRef<UpgradeData>& upgrade : upgrades) {
        // Empty pool slots are skipped, and so are upgrades without a saved level; a saved level 0
        // counts as a level and is applied.
        if (!upgrade) continue;
        int lvl = 0;
        if (upgradeDB_->upgradeLvls.TryGetValue(upgrade->Id(), lvl)) upgrade->Setup(lvl);
    }
}

void UpgradeController::SetLvl(UpgradeData& upgrade, int lvl) {
    if (upgradeDB_ == nullptr) {
        engine::Log::Error(kNotInitialized);
        return;
    }
    ApplyLvl(upgrade, lvl);
}

void UpgradeController::SetLvl(const UpgradeMatcher& matcher, int lvl) {
    UpgradeData* upgrade = nullptr;
    if (!TryFindUpgradeData(matcher, upgrade)) return;
    SetLvl(*upgrade, lvl);
}

// The level is saved and applied before the event, so a subscriber that reads the record back sees
// the new level.
void UpgradeController::ApplyLvl(UpgradeData& upgrade, int lvl) {
    upgradeDB_->upgradeLvls.Set(upgrade.Id(), lvl);
    upgrade.Setup(lvl);
    UpgradeDataUpdated.Invoke(&upgrade);
}

void UpgradeController::SetLvlIfNotExist(const UpgradeMatcher& matcher, int defaultLvl) {
    std::shared_ptr<UpgradeDB> upgradeDB = LookUpUpgradeDB();
    UpgradeData* upgrade = nullptr;
    if (!TryFindUpgradeData(matcher, upgrade) || upgradeDB == nullptr) return;
    Register(*upgradeDB, *upgrade, defaultLvl);
}

void UpgradeController::SetLvlIfNotExist(UpgradeData& upgrade, int defaultLvl) {
    std::shared_ptr<UpgradeDB> upgradeDB = LookUpUpgradeDB();
    if (upgradeDB == nullptr) return;
    Register(*upgradeDB, upgrade, defaultLvl);
}

// A saved level wins over the default: with 3 saved and a default of 0, it stays 3. The event is
// raised either way, so listeners learn that the upgrade is registered.
void UpgradeController::Register(UpgradeDB& upgradeDB, UpgradeData& upgrade, int defaultLvl) {
    if (!upgradeDB.upgradeLvls.ContainsKey(upgrade.Id())) upgradeDB.upgradeLvls.Set(upgrade.Id(), defaultLvl);
    UpgradeDataUpdated.Invoke(&upgrade);
}

void UpgradeController::SetupUpgrade(const UpgradeMatcher& matcher) {
    std::shared_ptr<UpgradeDB> upgradeDB = LookUpUpgradeDB();
    UpgradeData* upgrade = nullptr;
    if (!TryFindUpgradeData(matcher, upgrade) || upgradeDB == nullptr) return;
    int lvl = 0;
    if (upgradeDB->upgradeLvls.TryGetValue(upgrade->Id(), lvl)) upgrade->Setup(lvl);
}

bool UpgradeController::IsUpgradeExistInDb(const UpgradeData* upgrade) const {
    if (upgradeDB_ == nullptr) {
        engine::Log::Error(kNotInitialized);
        return false;
    }
    return upgrade != nullptr && upgradeDB_->upgradeLvls.ContainsKey(upgrade->Id());
}

// On failure the output is set to null, so a caller's earlier pointer does not survive a failed
// search.
bool UpgradeController::TryFindUpgradeData(const UpgradeMatcher& matcher, UpgradeData*& upgradeData) const {
    for (const engine::AssetRef<UpgradeData>& upgrade : upgrades) {
        if (upgrade && matcher(*upgrade)) {
            upgradeData = upgrade.Get();
            return true;
        }
    }
    upgradeData = nullptr;
    engine::Log::Info(kNotFound);
    return false;
}

// The pointer starts out null, so callers test it instead of the lookup's result.
std::shared_ptr<UpgradeDB> UpgradeController::LookUpUpgradeDB() {
    std::shared_ptr<UpgradeDB> upgradeDB;
    MC::Instance()->GetSingleComponent(this, upgradeDB);
    return upgradeDB;
}

void UpgradeController::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "upgrades", upgrades);
}

}  // namespace magicshop
