#pragma once
// Engine-internal: the Detour side of a NavMesh. Only navigation sources include this.
#include <memory>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

struct NavMeshData {
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    // Every polygon walkable, every area.
    dtQueryFilter filter;
    NavMeshBuildSettings settings;
    float boundsMin[3] = {0, 0, 0};
    float boundsMax[3] = {0, 0, 0};
    int polygonCount = 0;
};

}  // namespace engine
