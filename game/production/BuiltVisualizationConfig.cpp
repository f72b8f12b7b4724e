/*
 * Binds the two appearance settings to the field names that the asset data uses for them.
 */
#include "game/production/BuiltVisualizationConfig.h"

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void BuiltVisualizationConfig::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "scaleTime", scaleTime);
    engine::Visit(visitor, "builtVfx", builtVfx);
}

}  // namespace magicshop
