/*
 * Ties one set of SDKs to a scene's frame loop: construction points their clock at the scene's
 * frame time, each Update pumps them with it, and destruction takes the pointer back.
 */
#include "engine/sdk/SdkDispatchSystem.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/PlatformSdks.h"

namespace engine {

SdkDispatchSystem::SdkDispatchSystem(Scene& scene, std::shared_ptr<PlatformSdks> sdks)
    : sdks_(std::move(sdks)) {
    sdks_->Clock().AttachMainThread(&scene.GetTime());
}

SdkDispatchSystem::~SdkDispatchSystem() {
    // The SDKs are shared and may outlive this system, so the clock must drop its pointer into the
    // scene; Now() then gives the last published time.
    sdks_->Clock().DetachMainThread();
}

SdkDispatchSystem* SdkDispatchSystem::Install(Scene& scene, std::shared_ptr<PlatformSdks> sdks) {
    if (auto* existing = scene.GetSystem<SdkDispatchSystem>()) {
        Log::Warning("The scene already has platform SDKs; the ones installed first stay");
        return existing;
    }
    Log::Info("Platform SDKs: simulated, seed " + std::to_string(sdks->Seed()));
    return scene.AddSystem<SdkDispatchSystem>(scene, std::move(sdks));
}

void SdkDispatchSystem::Update(Scene& scene, float) {
    sdks_->Pump(scene.GetTime().realtimeSinceStartup);
}

}  // namespace engine
