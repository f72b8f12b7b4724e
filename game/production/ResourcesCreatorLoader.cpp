/*
 * Gets the config from the service registry or the asset database, then builds a creator from its
 * types map; both public methods first clear their output, so a failed call leaves null in it.
 */
#include "game/production/ResourcesCreatorLoader.h"

#include "core/registry/MC.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/base/Log.h"

namespace magicshop {

const ResourcesCreatorLoader* ResourcesCreatorLoader::Caller() {
    // Made on the first call and kept until the program ends, so the returned pointer stays valid.
    static const ResourcesCreatorLoader caller;
    return &caller;
}

bool ResourcesCreatorLoader::TryLoadConfig(std::shared_ptr<ResourcesCreatorConfig>& config) {
    config = nullptr;
    const std::shared_ptr<IMediator>& mediator = MC::Instance();
    if (mediator->GetSingleComponent(Caller(), config, false) && config) return true;

    config = engine::AssetDatabase::Instance().Load<ResourcesCreatorConfig>(ConfigResourcePath);
    if (!config) {
        engine::Log::Error(ConfigNotFoundMessage);
        return false;
    }
    // While the config stays registered, the lookup above succeeds and the load is skipped.
    mediator->Add<ResourcesCreatorConfig>(config, SetMode::Force);
    return true;
}

bool ResourcesCreatorLoader::TryLoadResourceCreator(std::shared_ptr<ResourcesCreator>& creator) {
    creator = nullptr;
    std::shared_ptr<ResourcesCreatorConfig> config;
    if (!TryLoadConfig(config)) return false;
    if (!config->types) return false;
    creator = ResourcesCreator::Create(*config->types);
    return creator != nullptr;
}

}  // namespace magicshop
