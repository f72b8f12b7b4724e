#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PrimitiveShape.h"

namespace magicshop::app {

// A triangle mesh of one unit shape (see engine::PrimitiveShape): positions x, y, z per vertex
// and three indices per triangle, counter-clockwise seen from outside. Faces are shaded flat: the
// last vertex of each triangle belongs to that triangle alone and carries its face normal
// (`normals`, x, y, z per vertex), so a shader can light the face once, at that vertex, and
// hand the colour on unchanged across the face. The other corners share vertices as they may.
struct MeshData {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint32_t> indices;

    size_t VertexCount() const { return positions.size() / 3; }
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Segments around the round shapes: enough to read as round from the game's camera, few enough
// that the facets give the flat-shaded look.
inline constexpr int kRoundSegments = 24;

// The detail levels a round shape is drawn at, finest first, by segments around it: a shape small
// on screen needs fewer for the same look (see RenderList::DetailFor). Each count is a multiple
// of four, so that the sphere and capsule have an equator ring. The disc has twice as many.
inline constexpr int kDetailLevels = 4;
inline constexpr std::array<int, kDetailLevels> kDetailSegments{kRoundSegments, 16, 12, 8};

// The unit mesh with `segments` around its round parts (the box has none).
MeshData BuildPrimitiveMesh(engine::PrimitiveShape shape, int segments = kRoundSegments);

}  // namespace magicshop::app
