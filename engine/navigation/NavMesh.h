#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/navigation/NavMeshHit.h"

namespace engine {

struct NavMeshData;

// A navigation mesh: the walkable surface of a level as convex polygons, built once from the
// level's floors and static obstacles. One tile covers the whole level. Queries are read-only;
// agents walk on it through a NavigationSystem.
class NavMesh {
public:
    // Builds the mesh; null (and one error) when the source has no floor or nothing walkable
    // remains.
    static std::shared_ptr<NavMesh> Build(const NavMeshBuildSource& source,
                                          const NavMeshBuildSettings& settings);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The walkable point nearest to `point` within `maxDistance` (a sphere, every area).
    // False, with `hit` reset, when there is none.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;

    // The corners of the shortest walkable path from `start` to `end`, both snapped to the mesh
    // within `snapDistance`; the first corner is the snapped start, the last the snapped end (or
    // the reachable point nearest to it when the end lies on a part of the mesh the start cannot
    // reach). False, with `corners` empty, when either point is off the mesh.
    bool FindPath(Vector3 start, Vector3 end, float snapDistance, std::vector<Vector3>& corners) const;

    const NavMeshBuildSettings& Settings() const;
    int PolygonCount() const;
    // The box the mesh was built in.
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;

    // Engine-internal: the Detour objects (NavMeshData.h).
    NavMeshData& Data() const { return *data_; }

private:
    explicit NavMesh(std::unique_ptr<NavMeshData> data);
    std::unique_ptr<NavMeshData> data_;
};

}  // namespace engine
