#pragma once
#include <memory>
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/bootstrap/LevelDB.h"
#include "game/player/StorageSenderInteractZone.h"
#include "game/production/BuildingLogic.h"
#include "game/production/Fireplace.h"

namespace magicshop {

// A fireplace as a station. Until it is built the items cannot be collected: its sender zone is
// switched off when the logic is created. Once built it initialises the fireplace, applies the
// fireplace's upgrade level, adds the fireplace's kind to LevelDB.availableResourceTypes (the
// kinds customers may ask for), puts back the saved contents and switches the sender zone on.
class FireplaceBuildingLogic : public BuildingLogic {
public:
    // The level given to the fireplace's upgrade when the saved game has none.
    static constexpr int defaultLvl = 0;

    static constexpr std::string_view NoFireplace = "The fireplace building has no Fireplace.";

    void Init(int instanceID) override;

    Fireplace* GetFireplace() const { return fireplace.Get(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<StorageSenderInteractZone> zone;

protected:
    void Awake() override;

private:
    void SetupUpgrade(const ResourceType& kind);
    void RestoreSavedItems(BaseStorageZone& storage, int instanceID);

    engine::Ref<Fireplace> fireplace;
    std::shared_ptr<LevelDB> levelDB;
};

}  // namespace magicshop
