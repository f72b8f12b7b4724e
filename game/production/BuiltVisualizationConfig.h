#pragma once
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectTemplate.h"

namespace magicshop {

// How a finished station appears (asset type "BuiltVisualizationConfig"): it grows from nothing
// to its full size over scaleTime seconds, then the effect is made on it.
//
//   {"type": "BuiltVisualizationConfig", "id": 5301,
//    "fields": {"scaleTime": 0.5, "builtVfx": 5302}}
class BuiltVisualizationConfig : public engine::Asset {
public:
    float ScaleTime() const { return scaleTime; }
    // A template of the particle effect; may be empty (no effect).
    const engine::AssetRef<engine::ObjectTemplate>& BuiltVfx() const { return builtVfx; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    float scaleTime = 0;
    engine::AssetRef<engine::ObjectTemplate> builtVfx;
};

}  // namespace magicshop
