#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cmath>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

namespace {
// Search nodes of the mesh's own query object (paths measured for agents).
constexpr int kQueryNodes = 2048;
// Polygons above one another at one point (floors stacked over each other).
constexpr int kColumnPolygons = 16;
// A point this close above or below the surface stands on it.
constexpr float kOnSurface = 1e-3f;
}  // namespace

NavMesh::NavMesh(std::unique_ptr<NavMeshData> data) : data_(std::move(data)) {}
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshBuildSource& source,
                                        const NavMeshBuildSettings& settings) {
    std::string error;
    try {
        BakedTile tile;
        if (!NavMeshBaker::Bake(source, settings, tile, error)) {
            Log::Error("NavMesh build failed: " + error);
            return nullptr;
        }
        auto data = std::make_unique<NavMeshData>();
        data->mesh.reset(dtAllocNavMesh());
        data->query.reset(dtAllocNavMeshQuery());
        if (!data->mesh || !data->query) {
            Log::Error("NavMesh build failed: out of memory");
            return nullptr;
        }
        const int size = tile.size;
        // On success the mesh owns the tile bytes; on failure they are still ours to free.
        unsigned char* bytes = tile.bytes;
        if (dtStatusFailed(data->mesh->init(bytes, size, DT_TILE_FREE_DATA))) {
            Log::Error("NavMesh build failed: Detour refused the tile");
            return nullptr;
        }
        tile.Release();
        if (dtStatusFailed(data->query->init(data->mesh.get(), kQueryNodes))) {
            Log::Error("NavMesh build failed: the query object could not be made");
            return nullptr;
        }
        data->settings = settings;
        for (int a = 0; a < 3; ++a) {
            data->boundsMin[a] = tile.boundsMin[a];
            data->boundsMax[a] = tile.boundsMax[a];
        }
        data->polygonCount = tile.polygonCount;
        return std::shared_ptr<NavMesh>(new NavMesh(std::move(data)));
    } catch (const std::exception& e) {
        Log::Error(std::string("NavMesh build failed: ") + e.what());
        return nullptr;
    }
}

namespace {

// The walkable point nearest to `point` within `maxDistance`, and the polygon it lies on.
bool Snap(const NavMeshData& data, Vector3 point, float maxDistance, NavMeshHit& hit, dtPolyRef& polygon) {
    hit = NavMeshHit{};
    polygon = 0;
    if (!(maxDistance >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    const float center[3] = {point.x, point.y, point.z};
    const dtNavMeshQuery& query = *data.query;
    float nearest[3] = {0, 0, 0};
    // The usual question is about a point on the floor: the polygons straight above or below it
    // answer it, without measuring the distance to every polygon around.
    dtPolyRef column[kColumnPolygons];
    int columnCount = 0;
    const float thin[3] = {0, maxDistance, 0};
    query.queryPolygons(center, thin, &data.filter, column, &columnCount, kColumnPolygons);
    float vertical = maxDistance;
    bool over = false;
    for (int i = 0; i < columnCount; ++i) {
        // Fails unless the point lies within the polygon's outline.
        float height = 0;
        if (dtStatusFailed(query.getPolyHeight(column[i], center, &height))) continue;
        const float dy = std::fabs(height - center[1]);
        if (dy <= vertical) {
            vertical = dy;
            over = true;
            polygon = column[i];
            dtVset(nearest, center[0], height, center[2]);
        }
    }
    // Within a millimetre of the surface nothing else can be nearer by more than that. Otherwise
    // search around, within the distance found so far.
    if (!over || vertical > kOnSurface) {
        const float reach = over ? vertical : maxDistance;
        const float extents[3] = {reach, reach, reach};
        dtPolyRef ref = 0;
        float found[3];
        const bool any =
            dtStatusSucceed(query.findNearestPoly(center, extents, &data.filter, &ref, found)) && ref != 0;
        if (any && (!over || dtVdist(center, found) < vertical)) {
            dtVcopy(nearest, found);
            polygon = ref;
        } else if (!over) {
            return false;
        }
    }
    // The search box holds the sphere; a point in its corners is farther than maxDistance.
    const Vector3 position{nearest[0], nearest[1], nearest[2]};
    const float distance = Vector3::Distance(point, position);
    if (distance > maxDistance) {
        polygon = 0;
        return false;
    }
    hit.position = position;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

}  // namespace

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    dtPolyRef polygon = 0;
    return Snap(*data_, point, maxDistance, hit, polygon);
}

bool NavMesh::FindPath(Vector3 start, Vector3 end, float snapDistance, std::vector<Vector3>& corners) const {
    corners.clear();
    NavMeshHit from;
    NavMeshHit to;
    // Snapping finds the polygons the two points lie on; the search starts from them.
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    if (!Snap(*data_, start, snapDistance, from, startRef) || !Snap(*data_, end, snapDistance, to, endRef))
        return false;
    dtNavMeshQuery& query = *data_->query;
    const float onStart[3] = {from.position.x, from.position.y, from.position.z};
    const float onEnd[3] = {to.position.x, to.position.y, to.position.z};
    constexpr int kMaxPolygons = 256;
    dtPolyRef path[kMaxPolygons];
    int pathCount = 0;
    if (dtStatusFailed(query.findPath(startRef, endRef, onStart, onEnd, &data_->filter, path, &pathCount,
                                      kMaxPolygons)) ||
        pathCount == 0)
        return false;
    // A partial path ends on the polygon nearest to the end: walk to the closest point there.
    float target[3];
    dtVcopy(target, onEnd);
    if (path[pathCount - 1] != endRef) query.closestPointOnPoly(path[pathCount - 1], onEnd, target, nullptr);
    constexpr int kMaxCorners = 64;
    float straight[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query.findStraightPath(onStart, target, path, pathCount, straight, nullptr, nullptr,
                                              &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        corners.push_back({straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
    return true;
}

const NavMeshBuildSettings& NavMesh::Settings() const {
    return data_->settings;
}
int NavMesh::PolygonCount() const {
    return data_->polygonCount;
}
Vector3 NavMesh::BoundsMin() const {
    return {data_->boundsMin[0], data_->boundsMin[1], data_->boundsMin[2]};
}
Vector3 NavMesh::BoundsMax() const {
    return {data_->boundsMax[0], data_->boundsMax[1], data_->boundsMax[2]};
}

}  // namespace engine
