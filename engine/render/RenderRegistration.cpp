/*
 * Puts two component types into the shared ComponentRegistry, each under the text name by which
 * scene and template files refer to it.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/ProceduralWalk.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<PrimitiveRenderer>("PrimitiveRenderer");
    registry.Register<ProceduralWalk>("ProceduralWalk");
}

}  // namespace engine
