// One frame of a large scene: 10,000 objects with 3 components each, 1,000 running routines and
// 1,000 running tweens.
#include <benchmark/benchmark.h>

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

using namespace engine;

namespace {

// Typical per-frame work of a game component: read the transform, update a little state.
class Spinner : public Component {
public:
    void Update() override {
        angle_ += Time::DeltaTime() * 90.0f;
        // One subtraction is enough while a step adds under 360 degrees; at 1/60 s it adds 1.5, so
        // 361 becomes 1.
        if (angle_ > 360.0f) angle_ -= 360.0f;
        GetTransform().SetLocalRotation(Quaternion::Euler(0, angle_, 0));
    }

private:
    float angle_ = 0;
};

class Counter : public Component {
public:
    void Update() override { ticks_ += 1; }
    void LateUpdate() override { sum_ += GetTransform().Position().x; }
    // Loops forever, so a started routine stays running for the whole benchmark. With frames of
    // 1/60 s a wait of 0.25 s spans about 15 frames, so in most frames a routine is only waiting.
    Routine Pulse() {
        for (;;) {
            co_await WaitForSeconds(0.25);
            ++pulses_;
        }
    }

private:
    long ticks_ = 0;
    long pulses_ = 0;
    double sum_ = 0;
};

void BM_FrameOfLargeScene(benchmark::State& state) {
    SceneHarness h(1.0f / 60.0f);
    Scene& s = h.GetScene();
    std::vector<Counter*> counters;
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = s.CreateGameObject("obj");
        // Lays the objects on a grid 100 wide: i = 1234 gives x = 34, z = 12.
        o->GetTransform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        o->AddComponent<Spinner>();
        counters.push_back(o->AddComponent<Counter>());
    }
    for (int i = 0; i < 1000; ++i) counters[static_cast<size_t>(i)]->StartRoutine(counters[static_cast<size_t>(i)]->Pulse());
    // Takes objects 1000 to 1999, so no object carries both a routine and a tween. Endless loops
    // keep the tweens alive however many frames are timed.
    for (int i = 0; i < 1000; ++i) {
        Transform& t = counters[static_cast<size_t>(1000 + i)]->GetTransform();
        Tweens::Move(t, t.Position() + Vector3{0, 2, 0}, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    // Runs a few frames untimed, to keep first-frame work out of the measurement.
    h.StepFrames(5);
    for (auto _ : state) h.Step();
    state.counters["objects"] = static_cast<double>(s.ObjectCount());
    // Read after the timed loop, so the counts show what was still running at its end.
    state.counters["routines"] = static_cast<double>(s.Routines().RunningCount());
    state.counters["tweens"] = static_cast<double>(s.Tweens().ActiveCount());
}
BENCHMARK(BM_FrameOfLargeScene)->Unit(benchmark::kMillisecond);

}  // namespace
