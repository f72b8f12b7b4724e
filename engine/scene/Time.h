#pragma once
#include <cstdint>

namespace engine {

// The time values of one scene's frame loop. Game code reads them through Time, which forwards
// to the active scene.
struct FrameTime {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // scaled seconds since the scene began
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;   // the physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer real frame is cut to this
    float fixedTimeAccumulator = 0;
    bool inFixedStep = false;
    bool inFrame = false;  // Scene::Step is running
    std::int64_t frameCount = 0;
};

class Time {
public:
    // Inside a physics step these give the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static std::int64_t FrameCount();
};

}  // namespace engine
