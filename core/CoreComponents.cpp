/*
 * Binds the component type MC to the name "MC" in the engine's shared registry.
 */
#include "core/CoreComponents.h"

#include "core/registry/MC.h"
#include "engine/assets/ComponentRegistry.h"

namespace magicshop {

void RegisterCoreComponents() {
    engine::ComponentRegistry::Instance().Register<MC>("MC");
}

}  // namespace magicshop
