#pragma once
// Engine-internal: turns floors and obstacles into one Detour tile with Recast.
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"

namespace engine {

// The Detour tile data of a built mesh. `bytes` is allocated with dtAlloc; whoever gives it to a
// dtNavMesh with DT_TILE_FREE_DATA hands over its ownership (and clears it here).
struct BakedTile {
    unsigned char* bytes = nullptr;
    int size = 0;
    float boundsMin[3] = {0, 0, 0};
    float boundsMax[3] = {0, 0, 0};
    int polygonCount = 0;

    BakedTile() = default;
    BakedTile(const BakedTile&) = delete;
    BakedTile& operator=(const BakedTile&) = delete;
    ~BakedTile();
    unsigned char* Release();
};

class NavMeshBaker {
public:
    // False with `error` set when nothing walkable can be made of the source.
    static bool Bake(const NavMeshBuildSource& source, const NavMeshBuildSettings& settings, BakedTile& tile,
                     std::string& error);
};

}  // namespace engine
