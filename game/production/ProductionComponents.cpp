/*
 * Enters the generators and label components in the component registry and the creator config in
 * the asset type registry, so that files can name them by these strings.
 */
#include "game/production/ProductionComponents.h"

#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/production/CanvasCameraTracker.h"
#include "game/production/CommonResourceGenerator.h"
#include "game/production/GeneratorProgressBar.h"
#include "game/production/RandomResourceGenerator.h"
#include "game/production/ResourcesCreatorConfig.h"

namespace magicshop {

void RegisterProductionComponents() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    components.Register<CommonResourceGenerator>("CommonResourceGenerator");
    components.Register<RandomResourceGenerator>("RandomResourceGenerator");
    components.Register<CanvasCameraTracker>("CanvasCameraTracker");
    components.Register<GeneratorProgressBar>("GeneratorProgressBar");
    // The config is an asset and not a component, so it goes to a different registry.
    engine::AssetTypeRegistry::Instance().Register<ResourcesCreatorConfig>("ResourcesCreatorConfig");
}

}  // namespace magicshop
