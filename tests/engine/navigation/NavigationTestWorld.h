#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/testing/SceneHarness.h"

namespace engine::test {

// The floor every navigation test walks on: 20 x 20 m around the origin at height 0.
inline NavMeshFloorShape TestFloor() {
    return {{0, 0, 0}, {20, 0, 20}, 0};
}

// Horizontal distance from a point to an obstacle's footprint (0 inside it).
inline float FootprintDistance(const NavMeshObstacleShape& o, Vector3 p) {
    const float dx = p.x - o.center.x, dz = p.z - o.center.z;
    if (o.kind == NavMeshObstacleShape::Kind::Cylinder)
        return std::max(std::sqrt(dx * dx + dz * dz) - std::max(o.size.x, o.size.z) * 0.5f, 0.0f);
    // Into the box's own axes: undo its turn about +y.
    const Vector3 local = Quaternion::Euler(0, -o.yawDegrees, 0) * Vector3{dx, 0, dz};
    const float ox = std::max(std::fabs(local.x) - o.size.x * 0.5f, 0.0f);
    const float oz = std::max(std::fabs(local.z) - o.size.z * 0.5f, 0.0f);
    return std::sqrt(ox * ox + oz * oz);
}

inline float FlatDistance(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// A scene on a virtual clock with a NavigationSystem, stepped at 60 frames per second.
class NavigationWorld {
public:
    explicit NavigationWorld(float frameDelta = 1.0f / 60.0f) : harness_(frameDelta) {
        system_ = harness_.GetScene().AddSystem<NavigationSystem>();
    }

    Scene& GetScene() { return harness_.GetScene(); }
    NavigationSystem& System() { return *system_; }
    LogCapture& Logs() { return harness_.GetLog(); }

    // Builds the mesh from shapes and hands it to the system.
    std::shared_ptr<NavMesh> Build(NavMeshBuildSource source, const NavMeshBuildSettings& settings = {}) {
        auto mesh = NavMesh::Build(source, settings);
        EXPECT_NE(mesh, nullptr);
        system_->SetNavMesh(mesh);
        return mesh;
    }
    std::shared_ptr<NavMesh> BuildFloorWith(std::vector<NavMeshObstacleShape> obstacles) {
        return Build({{TestFloor()}, std::move(obstacles)});
    }

    NavMeshAgent* AddAgent(Vector3 position, const std::string& name = "Agent") {
        GameObject* o = GetScene().CreateGameObject(name);
        o->GetTransform().SetPosition(position);
        return o->AddComponent<NavMeshAgent>();
    }

    void Step() { harness_.Step(); }
    void StepSeconds(double seconds) { harness_.StepSeconds(seconds); }
    // Steps frames until `done` holds (true) or `seconds` have passed (false). `eachFrame` runs
    // after every frame.
    bool RunUntil(const std::function<bool()>& done, double seconds,
                  const std::function<void()>& eachFrame = nullptr) {
        const double end = harness_.GetClock().Now() + seconds;
        while (harness_.GetClock().Now() < end) {
            harness_.Step();
            if (eachFrame) eachFrame();
            if (done()) return true;
        }
        return false;
    }

private:
    SceneHarness harness_;
    NavigationSystem* system_;
};

inline bool Near(NavMeshAgent* agent, Vector3 goal, float tolerance) {
    return Vector3::Distance(agent->GetTransform().Position(), goal) <= tolerance;
}

}  // namespace engine::test
