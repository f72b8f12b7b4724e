/*
 * Answers time questions from the active scene's FrameTime, so results follow whichever scene is
 * active at the call.
 */
#include "engine/scene/Time.h"

#include "engine/scene/Scene.h"

namespace engine {
namespace {
const FrameTime& Current() {
    // Default values served while no scene is active.
    static const FrameTime none;
    Scene* s = Scene::Active();
    return s ? s->GetTime() : none;
}
}  // namespace

float Time::DeltaTime() {
    const FrameTime& t = Current();
    // Code shared by Update and FixedUpdate thus gets the step that applies.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Current().unscaledDeltaTime; }
double Time::GameTime() { return Current().time; }
double Time::RealtimeSinceStartup() { return Current().realtimeSinceStartup; }
float Time::TimeScale() { return Current().timeScale; }
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so game time cannot run backwards.
    if (Scene* s = Scene::Active()) s->GetTime().timeScale = scale < 0 ? 0 : scale;
}
float Time::FixedDeltaTime() { return Current().fixedDeltaTime; }
std::int64_t Time::FrameCount() { return Current().frameCount; }

}  // namespace engine
