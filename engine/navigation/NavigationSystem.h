#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

// The navigation of one scene: its navigation mesh and the crowd of agents walking it. Each
// frame (after components' Update, routines and tweens) the crowd plans, steers the agents
// around each other, moves them and writes their transforms.
//
// The mesh is built when the level has loaded (BuildNavMesh, from the scene's NavMeshSurface and
// NavMeshObstacle components) or handed in (SetNavMesh). Agents enabled before there is a mesh
// wait and are placed when it arrives.
class NavigationSystem final : public SceneSystem {
public:
    // The scene's system, added on first use (by the first agent enabled, or by the app). The app
    // should add it before the frame loop runs: a system added while the scene walks its systems
    // (an agent enabled from another system's Update) would disturb that walk.
    static NavigationSystem& Of(Scene& scene);

    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Builds the mesh from the scene's surfaces and obstacles and walks on it; false (the error is
    // logged, the previous mesh stays) when nothing walkable can be built.
    bool BuildNavMesh(const Scene& scene, const NavMeshBuildSettings& settings = {});
    // Walks on `mesh` (null: no mesh). Agents are placed anew at their transforms; paths are dropped.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    const std::shared_ptr<const NavMesh>& GetNavMesh() const { return mesh_; }

    // The mesh's nearest walkable point; false without a mesh.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;

    // How far off the mesh a destination, a warp target or a placed agent may be: the nearest
    // walkable point within this distance is used (2 m at construction).
    float SnapDistance() const { return snapDistance_; }
    void SetSnapDistance(float distance) { snapDistance_ = distance; }

    // Agents currently on the mesh, moved by the crowd.
    int AgentCount() const;

    void Update(Scene& scene, float deltaTime) override;

private:
    friend class NavMeshAgent;
    struct Crowd;

    // Called by agents.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent, Vector3 target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    void ApplySettings(NavMeshAgent& agent);
    bool HasPath(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    NavMeshPathStatus PathStatus(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;

    bool Place(NavMeshAgent& agent, Vector3 position, bool reportFailure);
    void RemoveFromCrowd(NavMeshAgent& agent);
    bool Teleport(NavMeshAgent& agent, Vector3 position, bool keepDestination);
    bool NearestWalkable(Vector3 point, float horizontal, float vertical, Vector3& found,
                         std::uint64_t& polygon) const;
    void BeforeStep(NavMeshAgent& agent);
    void AfterStep(NavMeshAgent& agent, float deltaTime);
    // Distance to the end of the path when it is among the next corners, else -1.
    float EndDistance(const NavMeshAgent& agent) const;
    float TopSpeed(const NavMeshAgent& agent, float endDistance) const;
    bool Avoids(const NavMeshAgent& agent, float endDistance) const;

    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<Crowd> crowd_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, on the mesh or waiting for it
    float snapDistance_ = 2.0f;
    std::int64_t updateCount_ = 0;
};

}  // namespace engine
