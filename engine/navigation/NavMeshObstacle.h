#pragma once
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/scene/Component.h"

namespace engine {

// A static obstacle cut out of the navigation mesh when it is built: an upright box (turned with
// the object about the vertical axis) or an upright cylinder, scaled with the object. Moving it
// later changes nothing until the mesh is built again.
class NavMeshObstacle final : public Component {
public:
    enum class Shape { Box = 0, Cylinder = 1 };

    NavMeshObstacle() { RequestFrameCalls(0); }

    Shape GetShape() const { return shape_; }
    void SetShape(Shape shape) { shape_ = shape; }
    // In the object's own space.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    // Box: full size.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) { size_ = size; }
    // Cylinder: radius and full height.
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; }

    // The obstacle in world space, as the mesh builder takes it.
    NavMeshObstacleShape WorldShape() const;

    void Fields(FieldVisitor& visitor) override;

private:
    Shape shape_ = Shape::Box;
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace engine
