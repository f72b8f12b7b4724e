/*
 * Ties the building classes to the type names by which data files refer to them. The strings are
 * the link to saved data: renaming a class is harmless as long as its string stays, while changing
 * a string cuts off files that use the old one.
 */
#include "game/production/BuildingComponents.h"

#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/production/BuildingController.h"
#include "game/production/BuildingLogicTest.h"
#include "game/production/BuildingQueueManager.h"
#include "game/production/BuildingZone.h"
#include "game/production/BuiltVisualizationConfig.h"
#include "game/production/Floor.h"
#include "game/production/FloorChanger.h"
#include "game/production/StorageBuildingLogic.h"

namespace magicshop {

void RegisterBuildingComponents() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    components.Register<BuildingController>("BuildingController");
    components.Register<BuildingZone>("BuildingZone");
    components.Register<BuildingQueueManager>("BuildingQueueManager");
    components.Register<StorageBuildingLogic>("StorageBuildingLogic");
    components.Register<BuildingLogicTest>("BuildingLogicTest");
    components.Register<Floor>("Floor");
    components.Register<FloorChanger>("FloorChanger");
    // A configuration asset rather than a component, hence the other registry.
    engine::AssetTypeRegistry::Instance().Register<BuiltVisualizationConfig>("BuiltVisualizationConfig");
}

}  // namespace magicshop
