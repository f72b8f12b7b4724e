#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    Complete,  // the path ends at the destination
    Partial,   // the destination cannot be reached; the path ends at the nearest reachable point
    Invalid,   // no path: no destination, the search is still pending, or it failed
};

// A path measured on a navigation mesh (NavMesh::CalculatePath): the corners from the start to
// the end, both included. Reusing one object for many queries keeps its storage, so a query
// allocates nothing once the longest path has been seen.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

}  // namespace engine
