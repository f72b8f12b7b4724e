/*
 * Enters the two resource components in the engine's component registry, where the string, not the
 * C++ class name, is what data files must match.
 */
#include "kit/generators/GeneratorsRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "kit/generators/ResourcesDestroyer.h"
#include "kit/generators/ResourcesGenerator.h"

namespace magicshop {

void RegisterGeneratorComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<ResourcesGenerator>("ResourcesGenerator");
    registry.Register<ResourcesDestroyer>("ResourcesDestroyer");
}

}  // namespace magicshop
