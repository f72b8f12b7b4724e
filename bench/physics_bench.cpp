// One physics step of a busy floor: 1,000 moving bodies among 1,000 trigger zones. Goal: under
// 1 ms per step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

// Steers its body along a circle by setting the velocity every physics step, the way the
// player's joystick does.
class CircleDriver : public Component {
public:
    CircleDriver(Rigidbody* body, float phase) : body_(body), phase_(phase) {}
    void FixedUpdate() override {
        phase_ += Time::FixedDeltaTime();
        body_->SetVelocity({3.0f * std::cos(phase_), 0, 3.0f * std::sin(phase_)});
    }

private:
    Rigidbody* body_;
    float phase_;
};

// What a zone does with its notifications: counts who is inside.
class ZoneCounter : public Component {
public:
    int inside = 0;
    long stays = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { --inside; }
};

void BM_PhysicsStepBusyFloor(benchmark::State& state) {
    SceneHarness h(0.02f);  // one physics step per frame
    Scene& scene = h.GetScene();
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    // 1,000 zones of 1 x 1 on a grid 2.5 apart (about 80 x 80).
    for (int i = 0; i < 1000; ++i) {
        GameObject* zone = scene.CreateGameObject("Zone");
        zone->GetTransform().SetPosition(
            {static_cast<float>(i % 32) * 2.5f, 0, static_cast<float>(i / 32) * 2.5f});
        zone->AddComponent<BoxCollider>()->SetTrigger(true);
        zone->AddComponent<ZoneCounter>();
    }
    // 1,000 bodies of radius 0.3 circling through them.
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = scene.CreateGameObject("Body");
        o->GetTransform().SetPosition(
            {static_cast<float>(i % 40) * 2.0f + 0.7f, 0, static_cast<float>(i / 40) * 3.1f + 0.4f});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);
        o->AddComponent<SphereCollider>()->SetRadius(0.3f);
        o->AddComponent<CircleDriver>(rb, static_cast<float>(i) * 0.37f);
    }
    h.StepFrames(100);  // settle into a steady state
    for (auto _ : state) h.Step();
    state.counters["triggerPairs"] = static_cast<double>(world.TriggerPairCount());
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
}
BENCHMARK(BM_PhysicsStepBusyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
