/*
 * Walks a scene once for floors and once for obstacles, and copies their world shapes into a plain
 * build source, so later changes to the components do not reach it.
 */
#include "engine/navigation/NavMeshSourceCollector.h"

#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/Scene.h"

namespace engine {

NavMeshBuildSource NavMeshSourceCollector::Collect(const Scene& scene) {
    NavMeshBuildSource source;
    for (NavMeshSurface* s : scene.FindObjectsOfType<NavMeshSurface>())
        if (s->Enabled()) source.floors.push_back(s->WorldShape());
    for (NavMeshObstacle* o : scene.FindObjectsOfType<NavMeshObstacle>())
        if (o->Enabled()) source.obstacles.push_back(o->WorldShape());
    return source;
}

}  // namespace engine
