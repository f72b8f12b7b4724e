#pragma once
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/LevelDB.h"
#include "game/production/BuildingLogic.h"
#include "game/production/BuildingZone.h"
#include "game/production/BuiltVisualizationConfig.h"

namespace magicshop {

// One station of the shop. Until it is set up the station's logic is hidden; once set up, an
// unpaid station shows its building site, and a paid one (or one whose site has just been filled)
// grows out of the floor, initialises its logic and raises BuiltCallback. The coins still missing
// are kept in the level record under the controller's instance id, which comes from the scene
// file and so is the same in every run.
class BuildingController : public engine::Component {
public:
    static constexpr std::string_view NoZoneTemplate =
        "The building controller has no buildingZoneTemplate; its site cannot open.";
    static constexpr std::string_view NoZoneInTemplate =
        "The buildingZoneTemplate has no BuildingZone; its site cannot open.";
    static constexpr std::string_view NoVisualization =
        "The building controller has no builtVisualizationConfig; the station appears at once.";

    BuildingController() { RequestFrameCalls(0); }

    // Raised when the station is finished and its logic initialised.
    engine::Event<BuildingLogic*> BuiltCallback;

    // Prepares the station once; later calls change nothing.
    void Setup();
    // Hides the logic's object while the controller is not yet set up.
    void DisableBuildingLogic();
    // The saved coins still missing; the default cost is entered first when there is no record.
    int GetRemainingCoinsToBuild();

    BuildingZone* GetBuildingZone() const { return buildingZone.Get(); }
    BuildingLogic* GetBuildingLogic() const { return buildingLogic.Get(); }
    bool IsSetuped() const { return isSetuped; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    int defaultCoinCost = 0;
    engine::Ref<BuildingLogic> buildingLogic;
    engine::AssetRef<engine::ObjectTemplate> buildingZoneTemplate;
    engine::AssetRef<BuiltVisualizationConfig> builtVisualizationConfig;

protected:
    engine::Ref<BuildingZone> buildingZone;
    int instanceId = 0;
    bool isSetuped = false;

private:
    void InitBuildingZone(int remaining);
    void Build();
    void PlayGrowing();
    void EndBuild();

    std::shared_ptr<LevelDB> levelDB_;
};

}  // namespace magicshop
