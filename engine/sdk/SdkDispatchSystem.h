#pragma once
#include <memory>

#include "engine/scene/SceneSystem.h"

namespace engine {

class PlatformSdks;

// Runs the simulated SDKs inside a scene's frame loop: every frame, with the systems' Update
// (after the components' Update, the routines and the tweens), it pumps the SDKs, so that their
// answers reach the game on the main thread. The thread that installs it is the main thread.
class SdkDispatchSystem final : public SceneSystem {
public:
    SdkDispatchSystem(Scene& scene, std::shared_ptr<PlatformSdks> sdks);
    ~SdkDispatchSystem() override;

    // Adds a dispatch system for `sdks` to the scene. A scene has at most one: when it already
    // has one, that one stays (with a warning) and is returned.
    static SdkDispatchSystem* Install(Scene& scene, std::shared_ptr<PlatformSdks> sdks);

    void Update(Scene& scene, float deltaTime) override;
    const std::shared_ptr<PlatformSdks>& Sdks() const { return sdks_; }

private:
    std::shared_ptr<PlatformSdks> sdks_;
};

}  // namespace engine
