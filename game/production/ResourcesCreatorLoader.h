#pragma once
#include <memory>
#include <string_view>

#include "game/production/ResourcesCreatorConfig.h"
#include "kit/resources/ResourcesCreator.h"

namespace magicshop {

// Builds resource creators from the one ResourcesCreatorConfig. The config is found in the
// service registry or, the first time, loaded from the asset folder by its resource path and then
// registered, so the file is read once; every request makes a new creator (which registers itself,
// replacing the previous one).
class ResourcesCreatorLoader {
public:
    static constexpr std::string_view ConfigResourcePath = "ResourceCreatorConfig";
    static constexpr std::string_view ConfigNotFoundMessage =
        "Resource creator config not found, create it manually in Assets/Resources/ResourceCreatorConfig";

    // A new creator built from the config's types map; false (with `creator` null) when there is
    // no config, or silently when the config has no types map.
    static bool TryLoadResourceCreator(std::shared_ptr<ResourcesCreator>& creator);
    // The registered config, else the one in the asset folder (then registered, SetMode::Force).
    static bool TryLoadConfig(std::shared_ptr<ResourcesCreatorConfig>& config);

private:
    // The loader has no state and no instances of its own; registry lookups name this one as
    // their caller.
    ResourcesCreatorLoader() = default;
    static const ResourcesCreatorLoader* Caller();
};

}  // namespace magicshop
