#pragma once
#include <memory>

#include "core/saveload/DataAttribute.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/bootstrap/LevelDB.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/bootstrap/TutorialDB.h"
#include "game/bootstrap/UpgradeDB.h"

namespace magicshop {

// The saved game: "vemraconfig.slsy" in the persistent data directory, the JSON text of this
// record hex-encoded. Copies share the four records. A default ProjectData refers to none; a
// loaded one has all four (members missing from the file read as records with their defaults).
struct ProjectData {
    std::shared_ptr<LevelDB> levelDb;
    std::shared_ptr<PlayerDB> playerDb;
    std::shared_ptr<TutorialDB> tutorialDb;
    std::shared_ptr<UpgradeDB> upgradeDb;

    static DataAttribute GetDataAttribute() {
        return DataAttribute("vemraconfig.slsy", SaveLoadType::Json, EncryptionType::Binary);
    }

    void Fields(engine::FieldVisitor& visitor) {
        Visit(visitor, "levelDb", levelDb);
        Visit(visitor, "playerDb", playerDb);
        Visit(visitor, "tutorialDb", tutorialDb);
        Visit(visitor, "upgradeDb", upgradeDb);
    }
};

}  // namespace magicshop
