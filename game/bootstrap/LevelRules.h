#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace magicshop {

class BuildingQueueManager;
class LevelDB;
class UpgradeController;
class UpgradeDB;

// The rules of level design that keep customers from waiting for ever, checked once the level
// has loaded. Each broken rule is one error line naming the station, the kind or the level; the
// level still runs, so a designer sees every problem at once.
//
// - a kind that a fireplace makes (a customer may ask for it) has a shelf accepting it, built
//   before its fireplace or with it (earlier or at the same place in the build queue);
// - every level of the item prices has a price for each such kind;
// - the cashbox boxer accepts each such kind;
// - no kind has two shelves; every build queue entry is a building of the level file (a stable
//   id) and appears once.
class LevelRules {
public:
    static std::vector<std::string> CheckStations(engine::Scene& scene, const BuildingQueueManager& queue,
                                                  const UpgradeController* upgrades);

    // Saved building and upgrade ids that this level does not have (the level changed since the
    // game was saved): one warning each. They stay in the saved game untouched, so a later level
    // that has them again finds them; nothing else reads them.
    static std::vector<std::string> CheckSavedIds(const LevelDB& level, const UpgradeDB& upgradeLevels,
                                                  const BuildingQueueManager& queue,
                                                  const UpgradeController* upgrades);
};

}  // namespace magicshop
