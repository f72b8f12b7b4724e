#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace magicshop::app {

// The one directional light of the world: the sun, high and slightly behind the camera's left
// shoulder, so that the faces the camera sees are lit. A face's colour is its base colour times
// ambient + diffuse x max(0, n . toLight), clamped to 1 (the shader does the same per pixel).
struct Lighting {
    static constexpr engine::Vector3 kToLight{-0.35f, 1.0f, -0.45f};  // normalised in use
    static constexpr float kAmbient = 0.55f;
    static constexpr float kDiffuse = 0.5f;

    static engine::Vector3 ToLight() { return kToLight.Normalized(); }
    // The colour a lit face with this normal shows.
    static engine::Color Shade(engine::Color base, engine::Vector3 normal);
};

}  // namespace magicshop::app
