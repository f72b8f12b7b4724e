#pragma once

namespace engine {

// How a navigation mesh is voxelised and simplified. Lengths are in metres, angles in degrees.
// The defaults suit a shop-sized level (about 40 x 40 m) walked by human-sized characters:
// building it takes a few tens of milliseconds at level load.
struct NavMeshBuildSettings {
    // The agent the mesh is made for: walkable space keeps agentRadius away from walls, obstacles
    // and the edges of the floor; gaps lower than agentHeight are not walkable.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    // Steps up to this height are walked over; steeper slopes than agentMaxSlope are not walkable.
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;

    // Horizontal and vertical voxel size. The walkable outline is accurate to about one cell;
    // agentRadius is best a whole multiple of cellSize.
    float cellSize = 0.1f;
    float cellHeight = 0.05f;

    // Walkable islands smaller than this (square metres) are dropped; regions smaller than
    // mergeRegionArea are merged into their neighbours.
    float minRegionArea = 0.5f;
    float mergeRegionArea = 4.0f;
    // Outline simplification: the largest distance (metres) between the voxel outline and the
    // mesh edge, and the longest edge along walls (0: no limit).
    float maxSimplificationError = 0.13f;
    float maxEdgeLength = 12.0f;
    // Height detail: sampling distance along polygon edges and the largest height error (metres).
    float detailSampleDistance = 0.6f;
    float detailSampleMaxError = 0.05f;
};

}  // namespace engine
