#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>

#include "app/PrimitiveMeshes.h"
#include "engine/math/Vector3.h"

namespace {

using engine::PrimitiveShape;
using engine::Vector3;
using magicshop::app::BuildPrimitiveMesh;
using magicshop::app::MeshData;

Vector3 VertexAt(const MeshData& m, std::uint32_t i) {
    return {m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2]};
}

struct Extent {
    PrimitiveShape shape;
    Vector3 min, max;
    bool closed;  // a solid, as opposed to the flat disc
};

// Each shape at each detail level the renderer draws it at.
class PrimitiveMeshes : public ::testing::TestWithParam<std::tuple<Extent, int>> {};

TEST_P(PrimitiveMeshes, FillTheirUnitShapeWithOutwardFaces) {
    const Extent& e = std::get<0>(GetParam());
    const int segments = std::get<1>(GetParam());
    MeshData mesh = BuildPrimitiveMesh(e.shape, segments);
    ASSERT_GT(mesh.TriangleCount(), 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        Vector3 v = VertexAt(mesh, static_cast<std::uint32_t>(i));
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], e.min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], e.max[axis], 1e-5f) << "axis " << axis;
    }

    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    // Corners are compared by place: a vertex may be copied so that each face has one of its own.
    auto place = [&mesh](std::uint32_t i) {
        Vector3 v = VertexAt(mesh, i);
        return std::tuple{std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)};
    };
    using Place = decltype(place(0));
    std::map<std::pair<Place, Place>, int> edges;
    std::set<std::uint32_t> lastVertices;
    Vector3 centre = (e.min + e.max) * 0.5f;
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        std::uint32_t a = mesh.indices[t * 3], b = mesh.indices[t * 3 + 1], c = mesh.indices[t * 3 + 2];
        ASSERT_LT(std::max({a, b, c}), mesh.VertexCount());
        Vector3 pa = VertexAt(mesh, a), pb = VertexAt(mesh, b), pc = VertexAt(mesh, c);
        Vector3 normal = Vector3::Cross(pb - pa, pc - pa);
        ASSERT_GT(normal.Magnitude(), 1e-7f) << "degenerate triangle " << t;
        // Counter-clockwise seen from outside: the normal points away from the shape's centre.
        Vector3 outward = (pa + pb + pc) / 3 - centre;
        if (!e.closed) outward = {0, 1, 0};
        EXPECT_GT(Vector3::Dot(normal, outward), 0) << "triangle " << t << " faces inwards";
        // The last vertex is the face's own and carries its normal, for lighting once a face.
        EXPECT_TRUE(lastVertices.insert(c).second) << "triangle " << t << " shares its last vertex";
        const Vector3 carried{mesh.normals[c * 3], mesh.normals[c * 3 + 1], mesh.normals[c * 3 + 2]};
        EXPECT_NEAR(Vector3::Dot(carried, normal.Normalized()), 1, 1e-4f) << "triangle " << t;
        for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, a}}) ++edges[{place(p), place(q)}];
    }
    if (e.closed) {
        // Watertight: every edge is used once in each direction.
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshes,
    ::testing::Combine(
        ::testing::Values(Extent{PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                          Extent{PrimitiveShape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                          Extent{PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                          Extent{PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
                          Extent{PrimitiveShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                          Extent{PrimitiveShape::Disc, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false}),
        ::testing::ValuesIn(magicshop::app::kDetailSegments)));

// Coarser levels have fewer triangles; the box has no round part and is the same at every level.
TEST(PrimitiveMeshDetail, CoarserLevelsHaveFewerTriangles) {
    for (PrimitiveShape shape : {PrimitiveShape::Cylinder, PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                                 PrimitiveShape::Cone, PrimitiveShape::Disc}) {
        size_t previous = SIZE_MAX;
        for (int segments : magicshop::app::kDetailSegments) {
            const size_t triangles = BuildPrimitiveMesh(shape, segments).TriangleCount();
            EXPECT_LT(triangles, previous) << "shape " << static_cast<int>(shape) << " at " << segments;
            previous = triangles;
        }
    }
    EXPECT_EQ(BuildPrimitiveMesh(PrimitiveShape::Box, 8).TriangleCount(), 12u);
    // A count that is no multiple of four is rounded up, so the sphere keeps its equator.
    EXPECT_EQ(BuildPrimitiveMesh(PrimitiveShape::Sphere, 10).TriangleCount(),
              BuildPrimitiveMesh(PrimitiveShape::Sphere, 12).TriangleCount());
}

}  // namespace
