#pragma once
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/scene/Component.h"

namespace engine {

// Marks walkable floor for the navigation mesh: the top face of a box around the object,
// turned with the object about the vertical axis and scaled with it. Read when the mesh is
// built (NavigationSystem::BuildNavMesh); changes later take effect at the next build.
class NavMeshSurface final : public Component {
public:
    NavMeshSurface() { RequestFrameCalls(0); }

    // The box in the object's own space: centre and full size (a quad when size.y is 0).
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }

    // The floor in world space, as the mesh builder takes it.
    NavMeshFloorShape WorldShape() const;

    void Fields(FieldVisitor& visitor) override;

private:
    Vector3 center_{};
    Vector3 size_{10, 0, 10};
};

}  // namespace engine
