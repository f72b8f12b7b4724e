#pragma once
#include <limits>
#include <string>

#include "core/collections/SerializedDictionary.h"
#include "engine/assets/Asset.h"
#include "engine/base/Event.h"

namespace magicshop {

// One upgradable feature of the game: a configuration asset with a table of level records, keyed
// by level number. The asset's id (from its file, so the same in every run) is the key under which
// the upgrade's current level is saved. The asset holds no level of its own: Setup writes the
// record of a level into the game objects it affects.
class UpgradeData : public engine::Asset {
public:
    // What GetUpgradeCost gives for a level without a record: no wallet can pay it, so a broken
    // table never sells a level that does not exist.
    static constexpr int kUnaffordableCost = std::numeric_limits<int>::max();
    static constexpr const char* kMissingLvlRecord = "Upgrade {0} has no record for level {1}";

    // Raised by some upgrades after a level was applied.
    engine::Event<> LvlDataUpdated;

    // Applies level `lvl` to the game.
    virtual void Setup(int lvl) = 0;
    // The coin cost of reaching `targetLvl`: the upgradeCost of that level's record.
    virtual int GetUpgradeCost(int targetLvl) = 0;

    void InvokeLvlDataUpdatedEvent();

    // The key of this upgrade's level in the saved game.
    int Id() const { return InstanceId(); }
    // "Upgrades/PlayerSpeedUpgrade (id 700001)", for messages.
    std::string Describe() const;

protected:
    UpgradeData() = default;

    // The record of `lvl`; null, with an error naming the upgrade and the level, when the table
    // has none (a configuration error).
    template <typename Record>
    const Record* FindLvlData(const SerializedDictionary<int, Record>& table, int lvl) const {
        const Record* record = table.Find(lvl);
        if (record == nullptr) ReportMissingLvl(lvl);
        return record;
    }
    template <typename Record>
    int CostOf(const SerializedDictionary<int, Record>& table, int targetLvl) const {
        const Record* record = FindLvlData(table, targetLvl);
        return record != nullptr ? record->upgradeCost : kUnaffordableCost;
    }

private:
    void ReportMissingLvl(int lvl) const;
};

}  // namespace magicshop
