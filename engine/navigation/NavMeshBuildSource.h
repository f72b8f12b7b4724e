#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// A walkable floor: the top face of a box standing upright, turned about the vertical axis.
// A flat quad is a box of height 0.
struct NavMeshFloorShape {
    Vector3 center;         // world centre of the box
    Vector3 size{1, 0, 1};  // full extents along the box's own axes
    float yawDegrees = 0;   // rotation about +y
};

// Something that blocks walking: an upright box turned about the vertical axis, or an upright
// cylinder. It cuts its footprint (widened by the agent radius) out of every floor that lies
// between its bottom minus the agent height and its top, so agents can pass under objects
// that hang higher than they are tall.
struct NavMeshObstacleShape {
    enum class Kind { Box, Cylinder };
    Kind kind = Kind::Box;
    Vector3 center;  // world centre
    Vector3 size{1, 1,
                 1};  // box: full extents; cylinder: diameter in x and z (the larger one counts), height in y
    float yawDegrees = 0;  // boxes only

    static NavMeshObstacleShape Box(Vector3 center, Vector3 size, float yawDegrees = 0) {
        return {Kind::Box, center, size, yawDegrees};
    }
    static NavMeshObstacleShape Cylinder(Vector3 center, float radius, float height) {
        return {Kind::Cylinder, center, {radius * 2, height, radius * 2}, 0};
    }
};

// Everything a navigation mesh is built from.
struct NavMeshBuildSource {
    std::vector<NavMeshFloorShape> floors;
    std::vector<NavMeshObstacleShape> obstacles;
};

}  // namespace engine
