#pragma once
#include "engine/navigation/NavMeshBuildSource.h"

namespace engine {

class Scene;

// Gathers the floors and obstacles of a scene: every enabled NavMeshSurface and NavMeshObstacle
// on an active object, in world space.
class NavMeshSourceCollector {
public:
    static NavMeshBuildSource Collect(const Scene& scene);
};

}  // namespace engine
