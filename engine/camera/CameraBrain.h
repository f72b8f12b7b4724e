#pragma once
#include <optional>
#include <vector>

#include "engine/camera/CameraPose.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Camera;
class VirtualCamera;

// Moves the real camera to the live virtual camera after every frame's updates (a scene system:
// its LateUpdate runs after the components' LateUpdate, so it sees where targets ended up).
//
// When the live virtual camera changes, the camera blends from where it was to the new one over
// the blend time (one second unless set), along an ease-in-out curve: slow at both ends, half
// way at half the time. On the frame of the change the camera is still where it was; it arrives
// `blend time` seconds of scaled game time later. A change during a blend starts a new blend
// from the camera's current in-between placement. Without a previous virtual camera, or with a
// blend time of zero, the camera cuts. With no active virtual camera the camera stays put.
class CameraBrain final : public SceneSystem {
public:
    // With no output camera given, the brain drives the main camera (Camera::Main()).
    explicit CameraBrain(Camera* output = nullptr);
    ~CameraBrain() override;

    void SetOutputCamera(Camera* camera);
    Camera* OutputCamera() const;
    float DefaultBlendTime() const { return blendTime_; }
    // A negative time is taken as zero (a cut).
    void SetDefaultBlendTime(float seconds) { blendTime_ = seconds > 0 ? seconds : 0; }

    // The live virtual camera of the last update; null when there was none.
    VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }
    // How far the running blend has come in time, 0 to 1 (1 when not blending).
    float BlendFraction() const;

    // The ease-in-out curve of blends: 0 at 0, 1 at 1, 0.5 at 0.5, flat at both ends.
    static float EaseInOut(float t);

    // Virtual cameras tell their scene's brain when they are activated and deactivated.
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);

    void LateUpdate(Scene& scene, float deltaTime) override;

private:
    VirtualCamera* ChooseLive();
    void Apply(Camera& camera, const CameraPose& pose);

    Ref<Camera> output_;
    bool explicitOutput_ = false;
    float blendTime_ = 1.0f;
    std::vector<Ref<VirtualCamera>> cameras_;
    bool scanned_ = false;
    Ref<VirtualCamera> live_;
    // The blend: from a virtual camera that keeps moving, or from a fixed placement.
    bool blending_ = false;
    float blendElapsed_ = 0;
    Ref<VirtualCamera> blendFromCamera_;
    CameraPose blendFromPose_;
};

}  // namespace engine
