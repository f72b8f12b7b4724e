/*
 * Turns the floor component's local box into a world-space one that carries a centre, a scaled
 * size and a yaw but no tilt, and lists its saved fields.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/navigation/UprightPose.h"
#include "engine/scene/GameObject.h"  // Component::GetTransform is defined there
#include "engine/serialization/MathFields.h"

namespace engine {

NavMeshFloorShape NavMeshSurface::WorldShape() const {
    const Transform& t = GetTransform();
    return {t.TransformPoint(center_), Vector3::Scale(size_, UprightScale(t)), UprightYawDegrees(t)};
}

void NavMeshSurface::Fields(FieldVisitor& visitor) {
    Visit(visitor, "center", center_);
    Visit(visitor, "size", size_);
}

}  // namespace engine
