/*
 * Enters the three navigation component types in the shared registry by name; renaming one here
 * would stop files that use the old name from finding it.
 */
#include "engine/navigation/NavigationRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine
