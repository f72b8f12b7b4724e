#pragma once

namespace magicshop {

// Registers the building types for scene, template and asset files: the components
// "BuildingController", "BuildingZone", "BuildingQueueManager", "StorageBuildingLogic" and
// "BuildingLogicTest", "Floor" and "FloorChanger", and the asset type "BuiltVisualizationConfig".
// More than one call is harmless.
void RegisterBuildingComponents();

}  // namespace magicshop
