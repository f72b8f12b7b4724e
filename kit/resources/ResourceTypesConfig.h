#pragma once
#include <string>
#include <string_view>

#include "core/collections/SerializedDictionary.h"
#include "engine/assets/Asset.h"

namespace magicshop {

// Editor data listing the known resource kinds, by name, each with a number (asset type
// "ResourceTypesConfig"). Nothing reads it while the game runs.
class ResourceTypesConfig : public engine::Asset {
public:
    static constexpr std::string_view AssetFileName = "ResourceTypesConfigAsset.asset";

    SerializedDictionary<std::string, int> typesList;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
