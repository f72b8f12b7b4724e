#pragma once
#include <string_view>

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace magicshop {

// Keeps a world-space canvas (a label above a station or a customer) turned the way the main
// camera looks, so that it reads flat on the screen: once when the scene starts, or after every
// frame's updates.
class LocalWorldCanvasRotator : public engine::Component {
public:
    static constexpr std::string_view NoCanvasMessage =
        "LocalWorldCanvasRotator {0}: there is no Canvas on the object; no world camera is set.";
    static constexpr std::string_view NoCameraMessage =
        "LocalWorldCanvasRotator {0}: there is no main camera; the canvas keeps its rotation.";

    LocalWorldCanvasRotator() { RequestFrameCalls(kLateUpdate); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings: turn once at start instead of every frame.
    bool isStartInit = false;

    const engine::Ref<engine::Canvas>& GetCanvas() const { return canvas; }
    const engine::Ref<engine::Camera>& CameraMain() const { return cameraMain; }

protected:
    // Takes the own canvas and the main camera and makes the camera the canvas's world camera.
    void Start() override;
    void LateUpdate() override;

private:
    void Rotate();

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Camera> cameraMain;
};

}  // namespace magicshop
