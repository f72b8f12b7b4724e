/*
 * Turns floor boxes and obstacles into one packed Detour tile. Floors become triangles, then
 * voxels, then open space from which obstacles and the agent radius are removed; what is left is
 * split into regions, outlined, and made into polygons with height detail. Each Recast step reads
 * the result of the one before, so their order is fixed. A failing step fills in the error text
 * and returns false, and the caller's tile is written only once everything has succeeded.
 */
#include "engine/navigation/NavMeshBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// Collects Recast's error messages so that a failed build reports them in one line.
class BakeContext final : public rcContext {
public:
    // Passing true switches logging on; with it off, Recast would not call doLog and Errors would
    // stay empty.
    BakeContext() : rcContext(true) {}
    const std::string& Errors() const { return errors_; }

protected:
    // Keeps errors only and drops progress and warning messages. The text is appended by its given
    // length, with a negative length counted as 0.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors_.empty()) errors_ += "; ";
        errors_.append(msg, static_cast<size_t>(std::max(0, len)));
    }

private:
    std::string errors_;
};

// These deleters let unique_ptr return each object to Recast's own allocator on every early exit
// from Bake; plain delete would not match how they were allocated.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The biggest grid side we voxelise in one tile; a larger level needs a larger cell size.
constexpr int kMaxGridSide = 4096;
// Detour addresses vertices with 16 bits.
constexpr int kMaxVertices = 0xfffe;
// Six is also Detour's limit per polygon, and dtCreateNavMeshData refuses a larger value.
constexpr int kVertsPerPoly = 6;
// Detour area id and polygon flag of ordinary walkable ground.
constexpr unsigned char kGroundArea = 0;
// Detour's default filter skips polygons whose flags are 0, so walkable ground needs at least one
// bit set.
constexpr unsigned short kWalkableFlag = 1;

// The four corners of an upright box's footprint (or top face) at height y.
void BoxCorners(Vector3 center, Vector3 size, float yawDegrees, float y, float out[12]) {
    Quaternion yaw = Quaternion::Euler(0, yawDegrees, 0);
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    // The corners run around the rectangle in order. Both the triangle indices in Bake and
    // rcMarkConvexPolyArea depend on that; a crossed order would cut out the wrong shape.
    const Vector3 local[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
    for (int i = 0; i < 4; ++i) {
        Vector3 p = center + yaw * local[i];
        out[i * 3 + 0] = p.x;
        out[i * 3 + 1] = y;
        out[i * 3 + 2] = p.z;
    }
}

// The conditions are written as !(x > 0) rather than x <= 0 so that NaN is rejected too.
bool ValidSettings(const NavMeshBuildSettings& s, std::string& error) {
    auto bad = [&](const char* what) {
        error = std::string("invalid build settings: ") + what;
        return false;
    };
    if (!(s.cellSize > 0)) return bad("cellSize must be above 0");
    if (!(s.cellHeight > 0)) return bad("cellHeight must be above 0");
    if (!(s.agentHeight > 0)) return bad("agentHeight must be above 0");
    if (!(s.agentRadius >= 0)) return bad("agentRadius must not be negative");
    if (!(s.agentMaxClimb >= 0)) return bad("agentMaxClimb must not be negative");
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return bad("agentMaxSlope must be in [0, 90)");
    // Recast keeps the headroom above a span in 8 bits. With cellHeight 0.2 the tallest agent is
    // 255 * 0.2 = 51.
    if (s.agentHeight / s.cellHeight > 255) return bad("agentHeight is more than 255 cell heights");
    return true;
}

}  // namespace

// Frees the bytes unless Release has handed them on. They come from Detour's allocator, so dtFree
// must take them back.
BakedTile::~BakedTile() {
    if (bytes) dtFree(bytes);
}

// Gives up ownership without freeing. NavMesh::Build calls it once the Detour mesh has taken the
// bytes; without it they would be freed twice. It also zeroes size, so read that first.
unsigned char* BakedTile::Release() {
    unsigned char* b = bytes;
    bytes = nullptr;
    size = 0;
    return b;
}

bool NavMeshBaker::Bake(const NavMeshBuildSource& source, const NavMeshBuildSettings& settings,
                        BakedTile& tile, std::string& error) {
    if (!ValidSettings(settings, error)) return false;
    if (source.floors.empty()) {
        error = "no walkable floor";
        return false;
    }
    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;

    // Floor geometry: two triangles for the top face of each floor box.
    std::vector<float> verts;
    std::vector<int> tris;
    verts.reserve(source.floors.size() * 12);
    tris.reserve(source.floors.size() * 6);
    float bmin[3] = {INFINITY, INFINITY, INFINITY};
    float bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (const NavMeshFloorShape& floor : source.floors) {
        // A floor without area is skipped rather than treated as an error; the build fails only if
        // no floor is left.
        if (!(floor.size.x > 0 && floor.size.z > 0)) continue;
        float corners[12];
        BoxCorners(floor.center, floor.size, floor.yawDegrees, floor.center.y + floor.size.y * 0.5f, corners);
        const int base = static_cast<int>(verts.size() / 3);
        verts.insert(verts.end(), corners, corners + 12);
        // This winding makes both triangles face up. Indices are offset by the vertices already
        // stored, so the second floor has base 4 and yields 4, 6, 5 and 4, 7, 6.
        const int quad[6] = {0, 2, 1, 0, 3, 2};
        for (int q : quad) tris.push_back(base + q);
        for (int i = 0; i < 4; ++i)
            for (int a = 0; a < 3; ++a) {
                bmin[a] = std::min(bmin[a], corners[i * 3 + a]);
                bmax[a] = std::max(bmax[a], corners[i * 3 + a]);
            }
    }
    if (tris.empty()) {
        error = "no walkable floor (every floor has an empty size)";
        return false;
    }
    // A voxel span tops out at the cell boundary above the surface that made it. Putting the lowest
    // floor just under a boundary makes the walkable surface come out at the floor's own height
    // (within a thousandth of a cell) instead of up to one cell above it.
    const float lowestFloor = bmin[1];
    // One cell of margin on each side keeps the floor edges off the border of the grid.
    bmin[0] -= cs;
    bmin[2] -= cs;
    bmax[0] += cs;
    bmax[2] += cs;
    // With the lowest floor at 0 and ch 0.2 the grid starts at -0.3998. The floor is then 1.999
    // cells up, its span rounds up to 2 cells, and the surface comes out at 0.0002.
    bmin[1] = lowestFloor - 2 * ch + 0.001f * ch;
    bmax[1] = bmax[1] + settings.agentHeight + 2 * ch;

    rcConfig cfg;
    // Fields not set below, such as the border size, stay 0, which suits a single tile without
    // neighbours.
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Height rounds up and climb rounds down, so neither promises more than the agent can do: with
    // ch 0.3, a height of 2 becomes 7 cells and a climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    // A radius that is a whole number of cells must not round up because of float noise.
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs - 1e-4f));
    // Recast wants cells, not world units. A length under one cell truncates to 0, which turns the
    // edge limit off.
    cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cs);
    cfg.maxSimplificationError = settings.maxSimplificationError / cs;
    // Areas divide by the area of a cell: 2 square units at cs 0.5 make 2 / 0.25 = 8 cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (cs * cs));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    // Recast takes either 0, meaning no extra height samples, or at least 0.9 of a cell. With cs
    // 0.3, anything under 0.27 becomes 0.
    cfg.detailSampleDist = settings.detailSampleDistance < 0.9f * cs ? 0 : settings.detailSampleDistance;
    cfg.detailSampleMaxError = settings.detailSampleMaxError;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before the grid is allocated, since its memory grows with width times height. Here
    // cfg.height counts cells along z, not upwards.
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide) {
        error = "the floor spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cells, more than " + std::to_string(kMaxGridSide) + " per side; use a larger cellSize";
        return false;
    }

    BakeContext ctx;
    auto failed = [&](const char* step) {
        error = std::string(step) + " failed";
        if (!ctx.Errors().empty()) error += ": " + ctx.Errors();
        return false;
    };

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("creating the voxel grid");
    // Every triangle starts out walkable: each is half of a level top face, so there is no slope
    // to test.
    std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
        return failed("voxelising the floors");
    // Floors under other floors with too little headroom are not walkable. Ledge filtering is
    // left out on purpose: floors are flat, and erosion already keeps agents off their edges.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("compacting the voxel grid");
    // Later steps read only the compact form, so the voxel grid is freed before they allocate
    // more.
    solid.reset();

    // Obstacles are cut out before erosion, so that walkable space keeps the agent radius away
    // from them as it does from the floor's edges.
    for (const NavMeshObstacleShape& o : source.obstacles) {
        const float bottom = o.center.y - o.size.y * 0.5f;
        const float top = o.center.y + o.size.y * 0.5f;
        // The cut reaches one agent height below the obstacle, so low overhangs block the floor
        // too. For an agent of height 2, a bottom at 1.5 gives hmin -0.5 and cuts a floor at 0; a
        // bottom at 2.5 gives 0.5 and leaves it walkable.
        const float hmin = bottom - settings.agentHeight;
        if (o.kind == NavMeshObstacleShape::Kind::Box) {
            if (!(o.size.x > 0 && o.size.z > 0)) continue;
            float corners[12];
            // The height passed here does not matter, because rcMarkConvexPolyArea uses only x and
            // z of the corners and takes its vertical range from hmin and top.
            BoxCorners(o.center, o.size, o.yawDegrees, 0, corners);
            rcMarkConvexPolyArea(&ctx, corners, 4, hmin, top, RC_NULL_AREA, *chf);
        } else {
            // The wider horizontal side sets the diameter, so a size of 3 by 2 gives radius 1.5.
            // Yaw plays no part.
            const float radius = std::max(o.size.x, o.size.z) * 0.5f;
            if (!(radius > 0)) continue;
            const float pos[3] = {o.center.x, hmin, o.center.z};
            // The cylinder's height is measured from pos, which sits at hmin, hence top - hmin.
            rcMarkCylinderArea(&ctx, pos, radius, top - hmin, RC_NULL_AREA, *chf);
        }
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return failed("keeping the agent radius off walls");
    // rcBuildRegions grows its regions from this distance field, so it must be built first, and
    // after erosion has settled which cells remain.
    if (!rcBuildDistanceField(&ctx, *chf)) return failed("building the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("building regions");

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("tracing outlines");
    // Recast does not count an empty result as a failure, so a floor fully covered by obstacles
    // has to be caught here.
    if (contours->nconts == 0) {
        error = "nothing walkable remains once obstacles and the agent radius are taken away";
        return false;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return failed("building polygons");
    if (polys->npolys == 0) {
        error = "nothing walkable remains once obstacles and the agent radius are taken away";
        return false;
    }
    if (polys->nverts > kMaxVertices) {
        error = "the mesh has " + std::to_string(polys->nverts) + " vertices, more than one tile can hold";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return failed("building height detail");

    for (int i = 0; i < polys->npolys; ++i) {
        // The flag is set before the area is rewritten. In the other order no area would still
        // equal RC_WALKABLE_AREA and every polygon would end up with flag 0.
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
        if (polys->areas[i] == RC_WALKABLE_AREA) polys->areas[i] = kGroundArea;
    }

    dtNavMeshCreateParams params;
    // Zeroing leaves the tile coordinates at 0 and the number of off-mesh connections at none.
    std::memset(&params, 0, sizeof(params));
    // These pointers are only borrowed: dtCreateNavMeshData copies what it needs, so polys and
    // detail can be freed on return.
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up box queries such as those NavMesh uses to snap points.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "packing the Detour tile failed";
        return false;
    }
    // Old bytes are freed only now that a new tile exists, so a failed bake leaves a reused tile
    // as it was.
    if (tile.bytes) dtFree(tile.bytes);
    tile.bytes = data;
    tile.size = size;
    rcVcopy(tile.boundsMin, polys->bmin);
    rcVcopy(tile.boundsMax, polys->bmax);
    tile.polygonCount = polys->npolys;
    return true;
}

}  // namespace engine
