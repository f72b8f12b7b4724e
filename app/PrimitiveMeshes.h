#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PrimitiveShape.h"

namespace magicshop::app {

// A triangle mesh of one unit shape (see engine::PrimitiveShape): positions x, y, z per vertex
// and three indices per triangle, counter-clockwise seen from outside. Faces are shaded flat, so
// vertices carry no normals.
struct MeshData {
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;

    size_t VertexCount() const { return positions.size() / 3; }
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Segments around the round shapes: enough to read as round from the game's camera, few enough
// that the facets give the flat-shaded look.
inline constexpr int kRoundSegments = 24;

MeshData BuildPrimitiveMesh(engine::PrimitiveShape shape);

}  // namespace magicshop::app
