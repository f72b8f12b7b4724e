/*
 * Checks a loaded level in two independent passes that collect messages, log them and return them
 * without changing the level or the saved records. The station pass first flattens the build queue
 * into plain records of kinds made and kinds accepted, then compares these with each other, with
 * the item prices and with the boxers found in the scene. The saved-id pass compares only ids. A
 * failed check adds a message and the pass goes on, so one run reports several problems.
 */
#include "game/bootstrap/LevelRules.h"

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/UpgradeDB.h"
#include "game/player/ResourceBoxer.h"
#include "game/production/BuildingController.h"
#include "game/production/BuildingQueueManager.h"
#include "game/production/CommonResourceGenerator.h"
#include "game/production/Fireplace.h"
#include "game/production/RandomResourceGenerator.h"
#include "game/production/StorageBuildingLogic.h"
#include "game/upgrades/ItemCostUpgrade.h"
#include "game/upgrades/UpgradeController.h"

namespace magicshop {
namespace {

// A station of the build queue as the rules see it.
struct QueuedStation {
    // Zero-based index in the original queue, not in the list of stations. Rejected entries leave
    // gaps: if index 1 is rejected, the stations kept have places 0 and 2.
    size_t place = 0;  // in the build queue
    std::string name;
    // Stays empty when the station has no fireplace; a station may fill both this list and the
    // next.
    std::vector<ResourceType> makes;    // a fireplace's kinds
    std::vector<ResourceType> accepts;  // a shelf's kinds
};

bool Has(const std::vector<ResourceType>& kinds, const ResourceType& kind) {
    for (const ResourceType& k : kinds)
        if (k.Equals(kind)) return true;
    return false;
}

// Keeps the order in which kinds were first seen, which is also the order of the messages built
// from the list.
void AddOnce(std::vector<ResourceType>& kinds, const ResourceType& kind) {
    if (!Has(kinds, kind)) kinds.push_back(kind);
}

// The random generator is itself a CommonResourceGenerator, so the cast has to be tried before the
// single generatingType is read. Its pool may repeat a kind: A, A, B gives A, B. A missing
// generator or an empty type gives an empty list, so the fireplace adds nothing to what customers
// may ask for.
std::vector<ResourceType> KindsMadeBy(const Fireplace& fireplace) {
    std::vector<ResourceType> kinds;
    CommonResourceGenerator* generator = fireplace.Generator();
    if (generator == nullptr) return kinds;
    if (auto* random = dynamic_cast<RandomResourceGenerator*>(generator)) {
        for (const ResourceType& kind : random->generatingTypesPool) AddOnce(kinds, kind);
    } else if (!generator->generatingType.Value().empty()) {
        kinds.push_back(generator->generatingType);
    }
    return kinds;
}

// Turns the queue into records and reports unusable entries in problems. An entry reported here is
// left out of the result, so its kinds take no part in the later checks.
std::vector<QueuedStation> ReadQueue(const BuildingQueueManager& queue, std::vector<std::string>& problems) {
    std::vector<QueuedStation> stations;
    std::unordered_set<int> seen;
    for (size_t i = 0; i < queue.controllersQueue.size(); ++i) {
        BuildingController* controller = queue.controllersQueue[i].Get();
        // Messages count from 1, so index 0 is reported as entry 1.
        std::string place = "Build queue entry " + std::to_string(i + 1);
        if (controller == nullptr || controller->InstanceId() <= 0) {
            problems.push_back(place + " is not a building of the level file (its saved progress would not be kept)");
            continue;
        }
        // The insert fails when the id is already known, so the first occurrence decides the
        // place: the same building at indexes 0 and 3 counts as built at 0.
        if (!seen.insert(controller->InstanceId()).second) {
            problems.push_back(place + " (\"" + controller->GetGameObject().Name() + "\") is already in the queue");
            continue;
        }
        QueuedStation station;
        station.place = i;
        station.name = controller->GetGameObject().Name();
        // The fireplace is looked up as a component on the logic's object, while a shelf is the
        // logic itself. Without logic the station is still kept, with both lists empty.
        if (BuildingLogic* logic = controller->GetBuildingLogic()) {
            if (auto* fireplace = logic->GetGameObject().GetComponent<Fireplace>()) station.makes = KindsMadeBy(*fireplace);
            if (auto* shelf = dynamic_cast<StorageBuildingLogic*>(logic)) {
                // A shelf with no zone, or whose zone returns no list, counts as accepting
                // nothing.
                if (BaseStorageZone* zone = shelf->storageZone.Get())
                    if (auto accepted = zone->GetAcceptedMatchers()) station.accepts = *accepted;
            }
        }
        stations.push_back(std::move(station));
    }
    return stations;
}

void FindBoxers(engine::Scene& scene, std::vector<ResourceBoxer*>& boxers) {
    for (engine::GameObject* root : scene.RootObjects()) {
        if (root->IsDestroyed()) continue;
        for (ResourceBoxer* boxer : root->GetComponentsInChildren<ResourceBoxer>(true)) boxers.push_back(boxer);
    }
}

}  // namespace

// Messages follow the order of the checks: queue entries, fireplaces without a shelf, doubled
// shelves, prices, boxers. A null upgrades pointer is reported like a missing prices upgrade.
std::vector<std::string> LevelRules::CheckStations(engine::Scene& scene, const BuildingQueueManager& queue,
                                                   const UpgradeController* upgrades) {
    std::vector<std::string> problems;
    std::vector<QueuedStation> stations = ReadQueue(queue, problems);

    std::vector<ResourceType> sold;  // every kind a customer may ask for, in queue order
    for (const QueuedStation& fireplace : stations) {
        for (const ResourceType& kind : fireplace.makes) {
            AddOnce(sold, kind);
            // An equal place counts because one station may hold both fireplace and shelf. For a
            // fireplace at place 2, shelves at 0 or 2 satisfy the rule and one at 3 does not. A
            // kind made by two fireplaces is checked for each, though sold lists it once.
            bool shelved = false;
            for (const QueuedStation& shelf : stations)
                if (shelf.place <= fireplace.place && Has(shelf.accepts, kind)) shelved = true;
            if (!shelved)
                problems.push_back("Fireplace \"" + fireplace.name + "\" makes " + kind.Value() +
                                   ", but no shelf for " + kind.Value() + " is built before it or with it");
        }
    }
    // Kinds are added even after a clash, so three shelves for one kind give two messages.
    std::vector<ResourceType> shelved;
    for (const QueuedStation& shelf : stations)
        for (const ResourceType& kind : shelf.accepts) {
            if (Has(shelved, kind))
                problems.push_back("Shelf \"" + shelf.name + "\" takes " + kind.Value() +
                                   ", which an earlier shelf already takes");
            shelved.push_back(kind);
        }

    // When several upgrades are item prices, the last one in the list is the one checked; null
    // entries fail the cast and are passed over.
    const ItemCostUpgrade* prices = nullptr;
    if (upgrades != nullptr)
        for (const auto& upgrade : upgrades->upgrades)
            if (auto* found = dynamic_cast<const ItemCostUpgrade*>(upgrade.Get())) prices = found;
    if (prices == nullptr) {
        problems.push_back("The level has no item prices upgrade: customers would pay nothing");
    } else {
        // A level without a price table lacks every price: with two kinds sold it gives two
        // messages.
        for (const auto& [level, data] : prices->lvlDatas.Dictionary())
            for (const ResourceType& kind : sold)
                if (data.resourcesPrice == nullptr || data.resourcesPrice->Find(kind) == nullptr)
                    problems.push_back("Item prices level " + std::to_string(level) + " has no price for " +
                                       kind.Value());
    }

    std::vector<ResourceBoxer*> boxers;
    FindBoxers(scene, boxers);
    if (boxers.empty()) {
        problems.push_back("The level has no cashbox boxer: no customer can pay");
    } else {
        // Each boxer must take all sold kinds by itself; two boxers that share the kinds between
        // them are both reported. A boxer without a list is reported once per kind.
        for (ResourceBoxer* boxer : boxers) {
            std::shared_ptr<std::vector<ResourceType>> accepted = boxer->GetAcceptedMatchers();
            for (const ResourceType& kind : sold)
                if (accepted == nullptr || !Has(*accepted, kind))
                    problems.push_back("The cashbox boxer \"" + boxer->GetGameObject().Name() + "\" does not take " +
                                       kind.Value());
        }
    }
    for (const std::string& problem : problems) engine::Log::Error("Level rule: " + problem);
    return problems;
}

std::vector<std::string> LevelRules::CheckSavedIds(const LevelDB& level, const UpgradeDB& upgradeLevels,
                                                   const BuildingQueueManager& queue,
                                                   const UpgradeController* upgrades) {
    // Null entries are skipped and repeats collapse in the set, since only membership matters
    // here.
    std::unordered_set<int> buildings;
    for (const auto& controller : queue.controllersQueue)
        if (BuildingController* c = controller.Get()) buildings.insert(c->InstanceId());
    // Stays empty when upgrades is null, so every saved upgrade level is then warned about.
    std::unordered_set<int> pool;
    if (upgrades != nullptr)
        for (const auto& upgrade : upgrades->upgrades)
            if (upgrade) pool.insert(upgrade->Id());

    std::vector<std::string> warnings;
    // Only the id is looked at, so a building already paid for is treated like an unfinished one.
    for (const auto& [id, missing] : level.buildingsDataDictionary)
        if (buildings.count(id) == 0)
            warnings.push_back("Saved building " + std::to_string(id) +
                               " is not in this level: kept in the saved game and ignored");
    for (const auto& [id, lvl] : upgradeLevels.upgradeLvls.Dictionary())
        if (pool.count(id) == 0)
            warnings.push_back("Saved upgrade " + std::to_string(id) +
                               " is not in this level: kept in the saved game and ignored");
    for (const std::string& warning : warnings) engine::Log::Warning(warning);
    return warnings;
}

}  // namespace magicshop
