#pragma once
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene on a virtual clock, stepped with a fixed delta: for tests, tools and benchmarks.
class SceneHarness {
public:
    explicit SceneHarness(float frameDelta = 1.0f / 60.0f)
        : clock_(std::make_shared<VirtualClock>()), scene_(clock_), frameDelta_(frameDelta) {}

    Scene& GetScene() { return scene_; }
    VirtualClock& GetClock() { return *clock_; }
    LogCapture& GetLog() { return log_; }
    float FrameDelta() const { return frameDelta_; }

    // One frame after `delta` seconds of real time (default: the harness's frame delta).
    void Step(float delta = -1) {
        clock_->Advance(delta < 0 ? frameDelta_ : delta);
        scene_.Step();
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Steps frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds) {
        double end = clock_->Now() + seconds - 1e-9;
        while (clock_->Now() < end) Step();
    }

private:
    std::shared_ptr<VirtualClock> clock_;
    Scene scene_;
    LogCapture log_;
    float frameDelta_;
};

}  // namespace engine
