#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class NavigationSystem;

enum class NavMeshPathStatus {
    Complete,  // the path ends at the destination
    Partial,   // the destination cannot be reached; the path ends at the nearest reachable point
    Invalid,   // no path: no destination, the search is still pending, or it failed
};

// How carefully an agent steers around other agents: the number of velocities it tries each frame
// (11, 22, 45, 66). More cost more time; Medium keeps a crowd of 200 agents under a millisecond a
// frame.
enum class ObstacleAvoidanceType { None = 0, Low = 1, Medium = 2, Good = 3, High = 4 };

// A character that walks the navigation mesh. While enabled on an active object it is one agent
// of its scene's NavigationSystem crowd; the system moves it every frame and writes its
// transform's position (and, while it walks a path, turns it towards where it goes). Disabling
// the component or deactivating the object takes it out of the crowd and drops its path.
//
// Moving the transform from outside puts the agent at the nearest walkable point there and keeps
// its destination.
class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // ---- Settings ----
    // Top speed (m/s), turning speed (degrees/s), acceleration and braking (m/s^2).
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    // The agent brakes to arrive this far (along the path) from its destination.
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // Size for keeping clear of other agents (walls are kept clear by the mesh itself).
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // Whether the agent turns its transform towards its velocity while walking.
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }
    ObstacleAvoidanceType ObstacleAvoidance() const { return avoidance_; }
    void SetObstacleAvoidance(ObstacleAvoidanceType type);

    // ---- Moving ----
    // Walks to the walkable point nearest to `target` (within the system's snap distance). An
    // unreachable target gives a partial path to the nearest reachable point. False (and a
    // warning) when the agent is not on the mesh or nothing walkable is near the target; the
    // current path is then kept.
    bool SetDestination(Vector3 target);
    // The point the agent walks to (on the mesh); its own position when it has no destination.
    Vector3 Destination() const;
    // A path is being walked (also while it is re-planned on the way).
    bool HasPath() const;
    // A new destination was set and its path is not there yet.
    bool PathPending() const;
    NavMeshPathStatus PathStatus() const;
    // Distance along the path to its end: 0 without a path; while the path is pending, the
    // straight-line distance to the destination (never more than the path will be).
    float RemainingDistance() const;
    // Drops the destination; the agent brakes to a halt with its acceleration.
    void ResetPath();
    // Puts the agent at the walkable point nearest to `position` at once, without a path.
    // False (and a warning) when the agent is not enabled, there is no mesh, or nothing walkable is
    // near.
    bool Warp(Vector3 position);
    // A stopped agent keeps its path but brakes to a halt; clearing it walks on.
    bool IsStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    Vector3 Velocity() const;
    // Enabled, and placed on the mesh of its scene's NavigationSystem.
    bool IsOnNavMesh() const { return slot_ >= 0; }

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    void SettingsChanged();

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool updateRotation_ = true;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::Medium;
    bool stopped_ = false;

    // Kept by the NavigationSystem.
    NavigationSystem* system_ = nullptr;
    int listIndex_ = -1;  // in the system's agent list
    int slot_ = -1;       // in the crowd; -1 while not on the mesh
    bool hasDestination_ = false;
    Vector3 destination_{};
    std::uint64_t destinationPolygon_ = 0;
    Vector3 syncedPosition_{};      // where the system last put the transform
    float appliedMaxSpeed_ = -1;    // the top speed the crowd was last given
    bool appliedAvoidance_ = true;  // whether the crowd was last told to steer around others
    bool settingsDirty_ = true;
    bool offMeshReported_ = false;
    mutable std::int64_t remainingStamp_ = -1;  // update count the cached distance belongs to
    mutable float remainingCache_ = 0;
};

}  // namespace engine
