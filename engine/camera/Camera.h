#pragma once
#include <array>

#include "engine/camera/LensSettings.h"
#include "engine/camera/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// The camera the world is drawn from, placed by its object's Transform: it looks along the
// Transform's forward axis (+z), with +y up and +x to the right (a left-handed frame, like the
// world's). Virtual cameras (VirtualCamera, CameraBrain) usually drive the main camera; nothing
// stops code from placing a camera directly.
//
// Viewport coordinates run from (0, 0) at the lower-left corner of the view to (1, 1) at the
// upper-right one; their z is the distance in front of the camera along its forward axis
// (negative behind it). Screen coordinates are pixels, origin bottom-left (see Screen).
class Camera final : public Component {
public:
    // The tag that marks the main camera.
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();

    // The first enabled camera tagged "MainCamera" in the active scene, in the order cameras were
    // enabled; null when there is none.
    static Camera* Main();
    static Camera* MainOf(const Scene& scene);

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    const LensSettings& Lens() const { return lens_; }
    void SetLens(const LensSettings& lens) { lens_ = lens; }
    float FieldOfView() const { return lens_.fieldOfView; }
    void SetFieldOfView(float degrees) { lens_.fieldOfView = degrees; }
    float NearClipPlane() const { return lens_.nearClipPlane; }
    void SetNearClipPlane(float distance) { lens_.nearClipPlane = distance; }
    float FarClipPlane() const { return lens_.farClipPlane; }
    void SetFarClipPlane(float distance) { lens_.farClipPlane = distance; }
    // Width over height: the screen's unless set (zero or less goes back to the screen's).
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }

    Vector3 Forward() const { return GetTransform().Forward(); }
    // The heading about the vertical axis in degrees, [0, 360): 0 looks along +z, 90 along +x.
    float Yaw() const { return GetTransform().EulerAngles().y; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // A viewport point (x, y) at distance z in front of the camera, in the world.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The ray from the near plane through a viewport or screen point.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    // For the renderer: column-major 4 x 4 matrices. The view matrix takes world points into the
    // camera's frame (+z forward); the projection maps that frame to clip space with depth from
    // -1 at the near plane to 1 at the far plane. A perspective lens with a near distance that is
    // not positive is drawn with a near distance of 0.01.
    std::array<float, 16> ViewMatrix() const;
    std::array<float, 16> ProjectionMatrix() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool orthographic_ = false;
    LensSettings lens_;
    float aspect_ = 0;
};

}  // namespace engine
