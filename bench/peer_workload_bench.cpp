// The workload that bench/peers/run also runs in Godot 3.2 (bench/peers/godot/workload.gd), in
// our engine: bodies walking navigation paths across a 40 x 40 m shop floor (twelve shelves, four
// pillars) among 30 trigger zones of 2 x 2 m that report enters and exits. One physics step per
// frame (50 a second). Each body asks for a new path every 30 frames (spread over the frames) to a
// goal drawn from a generator both sides share, and steers to the path's next corner at 3 m/s by
// setting its velocity. Bodies are circles of 0.3 m that push each other; zones are static
// triggers. Arguments: the number of bodies (20, 80, 320: the shop's customers at 1x, 4x, 16x).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

constexpr float kSpeed = 3.0f;
constexpr float kArrive = 0.15f;
constexpr float kRadius = 0.3f;
constexpr int kReplanEvery = 30;
constexpr int kZones = 30;
constexpr int kWarmUpFrames = 60;

// The goals' generator of both sides: the same integers give the same goals.
struct SharedRandom {
    std::int64_t state = 12345;
    float Next() {
        state = (state * 1103515245 + 12345) % 2147483648;
        return static_cast<float>(static_cast<double>(state) / 2147483648.0);
    }
    Vector3 Goal() {
        const float x = -18.0f + 36.0f * Next();
        const float z = -18.0f + 36.0f * Next();
        return {x, 0, z};
    }
};

struct Workload {
    std::shared_ptr<NavMesh> mesh;
    SharedRandom random;
    int frame = 0;
    long enters = 0, exits = 0, queries = 0, corners = 0;
};

NavMeshBuildSource PeerLevel() {
    NavMeshBuildSource source;
    source.floors.push_back({{0, 0, 0}, {40, 0, 40}, 0});
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            source.obstacles.push_back(NavMeshObstacleShape::Box(
                {-10.0f + 10.0f * static_cast<float>(column), 1, -12.0f + 7.0f * static_cast<float>(row)},
                {4, 2, 1}));
    for (float x : {-15.0f, 15.0f})
        for (float z : {-15.0f, 15.0f}) source.obstacles.push_back(NavMeshObstacleShape::Box({x, 1, z}, {1.2f, 2, 1.2f}));
    return source;
}

class ZoneEvents : public Component {
public:
    explicit ZoneEvents(Workload& w) : w_(w) {}

protected:
    void OnTriggerEnter(Collider&) override { ++w_.enters; }
    void OnTriggerExit(Collider&) override { ++w_.exits; }

private:
    Workload& w_;
};

// Replans on its turn and steers to the next corner, every physics step.
class PathWalker : public Component {
public:
    PathWalker(Workload& w, Rigidbody* body, int index) : w_(w), body_(body), index_(index) {}
    void FixedUpdate() override {
        const Vector3 p = GetTransform().Position();
        if ((w_.frame + index_) % kReplanEvery == 0) {
            w_.mesh->FindPath(p, w_.random.Goal(), 2.0f, path_);
            corner_ = 1;
            ++w_.queries;
            w_.corners += static_cast<long>(path_.size());
        }
        Vector3 v{};
        while (corner_ < path_.size()) {
            Vector3 to = path_[corner_] - p;
            to.y = 0;
            const float distance = to.Magnitude();
            if (distance > kArrive) {
                v = to * (kSpeed / distance);
                break;
            }
            ++corner_;
        }
        body_->SetVelocity(v);
    }

private:
    Workload& w_;
    Rigidbody* body_;
    int index_;
    std::vector<Vector3> path_;  // kept, so a query allocates nothing once paths are this long
    size_t corner_ = 0;
};

void BM_PeerWorkload(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    SceneHarness h(0.02f);  // one physics step per frame
    Scene& scene = h.GetScene();
    PhysicsWorld::Of(scene);
    Workload w;
    w.mesh = NavMesh::Build(PeerLevel(), {});
    if (!w.mesh) {
        state.SkipWithError("the floor did not build");
        return;
    }
    for (int i = 0; i < kZones; ++i) {
        GameObject* zone = scene.CreateGameObject("Zone");
        zone->GetTransform().SetPosition(
            {-15.0f + 6.0f * static_cast<float>(i % 6), 0, -16.0f + 6.5f * static_cast<float>(i / 6)});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({2, 1, 2});
        box->SetTrigger(true);
        zone->AddComponent<ZoneEvents>(w);
    }
    for (int i = 0; i < bodies; ++i) {
        GameObject* o = scene.CreateGameObject("Body");
        NavMeshHit start;
        w.mesh->SamplePosition(w.random.Goal(), 3.0f, start);
        o->GetTransform().SetPosition(start.position);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);
        o->AddComponent<SphereCollider>()->SetRadius(kRadius);
        o->AddComponent<PathWalker>(w, rb, i);
    }
    auto frame = [&] {
        h.Step();
        ++w.frame;
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    w.enters = w.exits = w.queries = w.corners = 0;
    const int first = w.frame;
    for (auto _ : state) frame();
    const double frames = w.frame - first;
    if (frames > 0) {
        state.counters["enters_per_frame"] = static_cast<double>(w.enters) / frames;
        state.counters["exits_per_frame"] = static_cast<double>(w.exits) / frames;
        state.counters["queries_per_frame"] = static_cast<double>(w.queries) / frames;
        state.counters["corners_per_query"] = w.queries ? static_cast<double>(w.corners) / static_cast<double>(w.queries) : 0;
    }
}
// bench/peers/run measures the peer over a set number of frames after the warm-up and sets
// MAGICSHOP_PEER_FRAMES to the same number, so that both sides walk the same stretch of the same
// run (the crowd's jams come and go; another stretch costs another amount). Without it, Google
// Benchmark picks the number of frames as for any benchmark.
int PeerFrames() {
    const char* text = std::getenv("MAGICSHOP_PEER_FRAMES");
    const long frames = text ? std::strtol(text, nullptr, 10) : 0;
    return frames > 0 && frames <= 1000000 ? static_cast<int>(frames) : 0;
}

benchmark::internal::Benchmark* const kPeerWorkload = [] {
    auto* b = benchmark::RegisterBenchmark("BM_PeerWorkload", BM_PeerWorkload);
    b->ArgName("bodies")->Arg(20)->Arg(80)->Arg(320)->Unit(benchmark::kMicrosecond);
    if (const int frames = PeerFrames()) b->Iterations(frames);
    return b;
}();

}  // namespace
