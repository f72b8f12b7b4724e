#pragma once

namespace engine {

// Registers the navigation components under the names scene and template files use for them:
// "NavMeshAgent", "NavMeshSurface", "NavMeshObstacle". Safe to call more than once.
void RegisterNavigationComponents();

}  // namespace engine
