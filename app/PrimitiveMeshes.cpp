#include "app/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace magicshop::app {
namespace {

using engine::PrimitiveShape;

// Gives every triangle a last vertex of its own carrying the face normal: a vertex not yet last
// in another triangle is taken where a corner has one (the corners are turned, which keeps the
// winding), else the last corner is copied. A closed mesh ends with about one vertex a triangle.
MeshData WithFaceNormals(MeshData mesh) {
    const size_t original = mesh.VertexCount();
    std::vector<bool> taken(original, false);
    mesh.normals.assign(mesh.positions.size(), 0.0f);
    auto at = [&mesh](std::uint32_t i) {
        return engine::Vector3{mesh.positions[i * 3], mesh.positions[i * 3 + 1], mesh.positions[i * 3 + 2]};
    };
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        std::uint32_t* corner = &mesh.indices[t * 3];
        int own = -1;
        for (int k = 2; k >= 0 && own < 0; --k)
            if (!taken[corner[k]]) own = k;
        if (own < 0) {
            const engine::Vector3 p = at(corner[2]);
            mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z});
            mesh.normals.insert(mesh.normals.end(), {0, 0, 0});
            taken.push_back(false);
            corner[2] = static_cast<std::uint32_t>(mesh.VertexCount() - 1);
            own = 2;
        }
        std::rotate(corner, corner + own + 1, corner + 3);  // the own vertex last
        taken[corner[2]] = true;
        const engine::Vector3 n =
            engine::Vector3::Cross(at(corner[1]) - at(corner[0]), at(corner[2]) - at(corner[0])).Normalized();
        const size_t last = corner[2] * 3;
        mesh.normals[last] = n.x;
        mesh.normals[last + 1] = n.y;
        mesh.normals[last + 2] = n.z;
    }
    return mesh;
}

class MeshBuilder {
public:
    std::uint32_t Vertex(float x, float y, float z) {
        mesh_.positions.insert(mesh_.positions.end(), {x, y, z});
        return static_cast<std::uint32_t>(mesh_.VertexCount() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A ring of `segments` vertices of radius r at height y; returns the first index.
    std::uint32_t Ring(float r, float y, int segments) {
        std::uint32_t first = static_cast<std::uint32_t>(mesh_.VertexCount());
        for (int i = 0; i < segments; ++i) {
            float a = 2 * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            Vertex(r * std::sin(a), y, r * std::cos(a));
        }
        return first;
    }
    // A flat cap filling a ring, facing up (or down).
    void Cap(std::uint32_t ring, int segments, float y, bool up) {
        std::uint32_t centre = Vertex(0, y, 0);
        for (int i = 0; i < segments; ++i) {
            std::uint32_t a = ring + static_cast<std::uint32_t>(i);
            std::uint32_t b = ring + static_cast<std::uint32_t>((i + 1) % segments);
            // Ring angles grow from +z towards +x, clockwise seen from above.
            if (up)
                Triangle(centre, a, b);
            else
                Triangle(centre, b, a);
        }
    }
    // The side wall between two rings of the same segment count, `lower` below `upper`.
    void Wall(std::uint32_t lower, std::uint32_t upper, int segments) {
        for (int i = 0; i < segments; ++i) {
            std::uint32_t l0 = lower + static_cast<std::uint32_t>(i);
            std::uint32_t l1 = lower + static_cast<std::uint32_t>((i + 1) % segments);
            std::uint32_t u0 = upper + static_cast<std::uint32_t>(i);
            std::uint32_t u1 = upper + static_cast<std::uint32_t>((i + 1) % segments);
            Quad(l0, l1, u1, u0);
        }
    }
    MeshData Take() { return WithFaceNormals(std::move(mesh_)); }

private:
    MeshData mesh_;
};

MeshData Box() {
    MeshBuilder b;
    std::uint32_t v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = b.Vertex((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    // Faces by their outward axis; each quad counter-clockwise seen from outside.
    b.Quad(v[1], v[3], v[7], v[5]);  // +x
    b.Quad(v[0], v[4], v[6], v[2]);  // -x
    b.Quad(v[2], v[6], v[7], v[3]);  // +y
    b.Quad(v[0], v[1], v[5], v[4]);  // -y
    b.Quad(v[4], v[5], v[7], v[6]);  // +z
    b.Quad(v[0], v[2], v[3], v[1]);  // -z
    return b.Take();
}

MeshData Cylinder(int segments) {
    MeshBuilder b;
    std::uint32_t bottom = b.Ring(0.5f, -0.5f, segments);
    std::uint32_t top = b.Ring(0.5f, 0.5f, segments);
    b.Wall(bottom, top, segments);
    b.Cap(top, segments, 0.5f, true);
    b.Cap(bottom, segments, -0.5f, false);
    return b.Take();
}

// A sphere of radius r whose upper half is raised by `stretch` and lower half lowered by it: a
// sphere for 0, a capsule's outline otherwise.
MeshData RoundBody(float r, float stretch, int segments) {
    MeshBuilder b;
    const int stacks = segments / 2;
    std::uint32_t bottomPole = b.Vertex(0, -r - stretch, 0);
    std::vector<std::uint32_t> rings;
    for (int s = 1; s < stacks; ++s) {
        float polar =
            engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(stacks);  // from the bottom
        float y = -r * std::cos(polar);
        float ringRadius = r * std::sin(polar);
        float shift = s < stacks / 2 ? -stretch : (s > stacks / 2 ? stretch : 0);
        if (s == stacks / 2 && stretch > 0) {
            // The equator is doubled into the capsule's straight middle.
            rings.push_back(b.Ring(ringRadius, y - stretch, segments));
            rings.push_back(b.Ring(ringRadius, y + stretch, segments));
        } else {
            rings.push_back(b.Ring(ringRadius, y + shift, segments));
        }
    }
    std::uint32_t topPole = b.Vertex(0, r + stretch, 0);
    for (size_t i = 0; i + 1 < rings.size(); ++i) b.Wall(rings[i], rings[i + 1], segments);
    for (int i = 0; i < segments; ++i) {
        std::uint32_t a = rings.front() + static_cast<std::uint32_t>(i);
        std::uint32_t c = rings.front() + static_cast<std::uint32_t>((i + 1) % segments);
        b.Triangle(bottomPole, c, a);
        std::uint32_t d = rings.back() + static_cast<std::uint32_t>(i);
        std::uint32_t e = rings.back() + static_cast<std::uint32_t>((i + 1) % segments);
        b.Triangle(topPole, d, e);
    }
    return b.Take();
}

MeshData Cone(int segments) {
    MeshBuilder b;
    std::uint32_t base = b.Ring(0.5f, -0.5f, segments);
    std::uint32_t tip = b.Vertex(0, 0.5f, 0);
    for (int i = 0; i < segments; ++i)
        b.Triangle(base + static_cast<std::uint32_t>(i),
                   base + static_cast<std::uint32_t>((i + 1) % segments), tip);
    b.Cap(base, segments, -0.5f, false);
    return b.Take();
}

MeshData Disc(int segments) {
    MeshBuilder b;
    std::uint32_t ring = b.Ring(0.5f, 0, segments * 2);
    b.Cap(ring, segments * 2, 0, true);
    return b.Take();
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveShape shape, int segments) {
    // A multiple of four keeps the sphere's equator and its widest points on the axes.
    segments = std::max(4, (segments + 3) / 4 * 4);
    switch (shape) {
        case PrimitiveShape::Box:
            return Box();
        case PrimitiveShape::Cylinder:
            return Cylinder(segments);
        case PrimitiveShape::Sphere:
            return RoundBody(0.5f, 0, segments);
        case PrimitiveShape::Capsule:
            return RoundBody(0.5f, 0.5f, segments);
        case PrimitiveShape::Cone:
            return Cone(segments);
        case PrimitiveShape::Disc:
            return Disc(segments);
    }
    return Box();
}

}  // namespace magicshop::app
