// Navigation on a shop-sized level (40 x 40 m with rows of shelves, pillars and a counter):
// one crowd update of 200 walking agents, and 10,000 nearest-walkable-point queries.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

NavMeshBuildSource ShopLevel() {
    NavMeshBuildSource source;
    source.floors.push_back({{0, 0, 0}, {40, 0, 40}, 0});
    // Four rows of three shelves, 4 x 1 m.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            source.obstacles.push_back(NavMeshObstacleShape::Box(
                {-10.0f + 10.0f * static_cast<float>(column), 1, -12.0f + 7.0f * static_cast<float>(row)},
                {4, 2, 1}));
    // Pillars, a turned display table and the counter.
    for (float x : {-15.0f, 15.0f})
        for (float z : {-15.0f, 15.0f})
            source.obstacles.push_back(NavMeshObstacleShape::Cylinder({x, 1, z}, 0.6f, 2));
    source.obstacles.push_back(NavMeshObstacleShape::Box({0, 0.5f, 14}, {2, 1, 2}, 45));
    source.obstacles.push_back(NavMeshObstacleShape::Box({-14, 0.5f, 5}, {1.5f, 1, 6}));
    return source;
}

Vector3 RandomWalkablePoint(const NavMesh& mesh, Random& random) {
    for (;;) {
        NavMeshHit hit;
        if (mesh.SamplePosition({random.Range(-19.0f, 19.0f), 0, random.Range(-19.0f, 19.0f)}, 1.0f, hit))
            return hit.position;
    }
}

void BM_NavigationCrowdUpdate(benchmark::State& state) {
    const int agentCount = static_cast<int>(state.range(0));
    const auto avoidance = static_cast<ObstacleAvoidanceType>(state.range(1));
    SceneHarness harness(1.0f / 60.0f);
    Scene& scene = harness.GetScene();
    auto* system = scene.AddSystem<NavigationSystem>();
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(ShopLevel(), {});
    if (!mesh) {
        state.SkipWithError("the level did not build");
        return;
    }
    system->SetNavMesh(mesh);
    Random random(7);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < agentCount; ++i) {
        GameObject* o = scene.CreateGameObject("Customer");
        o->GetTransform().SetPosition(RandomWalkablePoint(*mesh, random));
        NavMeshAgent* agent = o->AddComponent<NavMeshAgent>();
        agent->SetObstacleAvoidance(avoidance);
        agent->SetDestination(RandomWalkablePoint(*mesh, random));
        agents.push_back(agent);
    }
    // A frame of walking customers. Like customers, each checks for arrival every 0.25 s (every
    // 15th frame, spread over the frames) and, once there, walks on to a new goal.
    size_t frameIndex = 0;
    auto frame = [&] {
        for (size_t i = frameIndex % 15; i < agents.size(); i += 15) {
            NavMeshAgent* agent = agents[i];
            if (!agent->PathPending() && agent->RemainingDistance() < 0.3f)
                agent->SetDestination(RandomWalkablePoint(*mesh, random));
        }
        system->Update(scene, 1.0f / 60.0f);
        ++frameIndex;
    };
    // Paths planned, agents spread over the level.
    for (int i = 0; i < 240; ++i) frame();
    for (auto _ : state) frame();
    state.counters["agents"] = static_cast<double>(system->AgentCount());
}
BENCHMARK(BM_NavigationCrowdUpdate)
    ->ArgNames({"agents", "avoidance"})
    ->Args({200, static_cast<int>(ObstacleAvoidanceType::None)})
    ->Args({200, static_cast<int>(ObstacleAvoidanceType::Low)})
    ->Args({200, static_cast<int>(ObstacleAvoidanceType::Medium)})
    ->Args({200, static_cast<int>(ObstacleAvoidanceType::Good)})
    ->Args({200, static_cast<int>(ObstacleAvoidanceType::High)})
    ->Unit(benchmark::kMicrosecond);

void BM_NavigationSamplePosition10k(benchmark::State& state) {
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(ShopLevel(), {});
    if (!mesh) {
        state.SkipWithError("the level did not build");
        return;
    }
    // Customers' transaction points: around a shelf, within 1 m of the mesh; some fall inside
    // shelves or off the floor.
    Random random(11);
    std::vector<Vector3> points(10000);
    for (Vector3& p : points) p = {random.Range(-21.0f, 21.0f), 0, random.Range(-21.0f, 21.0f)};
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Vector3& p : points) {
            NavMeshHit hit;
            found += mesh->SamplePosition(p, 1.0f, hit) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.counters["polygons"] = mesh->PolygonCount();
}
BENCHMARK(BM_NavigationSamplePosition10k)->Unit(benchmark::kMillisecond);

void BM_NavigationBuildShopLevel(benchmark::State& state) {
    const NavMeshBuildSource source = ShopLevel();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build(source, {}));
}
BENCHMARK(BM_NavigationBuildShopLevel)->Unit(benchmark::kMillisecond);

}  // namespace
