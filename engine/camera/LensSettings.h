#pragma once

namespace engine {

// What a camera sees: its vertical field of view in degrees (perspective), its half height in
// world units (orthographic), and the clipping distances along its forward axis. An orthographic
// lens may have a negative near distance, to keep what lies just behind the camera in view.
struct LensSettings {
    float fieldOfView = 60;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // Each value `t` of the way from `a` to `b`.
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t) {
        auto mix = [t](float x, float y) { return x + (y - x) * t; };
        return {mix(a.fieldOfView, b.fieldOfView), mix(a.orthographicSize, b.orthographicSize),
                mix(a.nearClipPlane, b.nearClipPlane), mix(a.farClipPlane, b.farClipPlane)};
    }
    bool operator==(const LensSettings&) const = default;
};

}  // namespace engine
