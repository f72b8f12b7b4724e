/*
 * Works out the colour of a lit face; one turned away from the sun keeps just the ambient share.
 */
#include "app/Lighting.h"

#include <algorithm>

namespace magicshop::app {

engine::Color Lighting::Shade(engine::Color base, engine::Vector3 normal) {
    float light = kAmbient + kDiffuse * std::max(0.0f, engine::Vector3::Dot(normal.Normalized(), ToLight()));
    // Facing the sun, light is 0.55 + 0.5 = 1.05, hence the clamp.
    auto channel = [light](float c) { return std::min(1.0f, c * light); };
    return {channel(base.r), channel(base.g), channel(base.b), base.a};
}

}  // namespace magicshop::app
