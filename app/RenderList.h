#pragma once
#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {
class Scene;
}

namespace magicshop::app {

// One shape to draw: its unit mesh taken into the world by `model` (column-major), in a colour.
struct ShapeInstance {
    std::array<float, 16> model;
    engine::Color color;
};

// How a batch is drawn: solid and lit; see-through and lit (drawn after the solid ones, without
// writing depth); or unlit and blended (ground shadows and particles, after the solid shapes).
enum class RenderPass { Opaque = 0, Transparent = 1, Unlit = 2 };
inline constexpr int kRenderPassCount = 3;

// Everything a frame draws of the world, sorted into instanced batches by pass and shape. Built
// from the scene without any graphics library, so that what is drawn can be checked headless.
class RenderList {
public:
    void Clear();
    // Collects the enabled PrimitiveRenderers (with their procedural walk applied), their round
    // ground shadows, and the live particles of every effect. With a camera's view-projection
    // (column-major), what lies wholly outside its view is left out: each instance is tested by
    // a sphere around its unit shape, so nothing partly visible is ever dropped.
    void Build(const engine::Scene& scene, const std::array<float, 16>* viewProjection = nullptr);
    // Instances the last Build left out as off screen.
    size_t Culled() const { return culled_; }

    const std::vector<ShapeInstance>& Batch(RenderPass pass, engine::PrimitiveShape shape) const {
        return batches_[static_cast<size_t>(pass)][static_cast<size_t>(shape)];
    }
    size_t Count(RenderPass pass) const;

    // Height of the shadow discs above the floor (y = 0), just enough to win the depth test.
    static constexpr float kShadowLift = 0.015f;
    static constexpr float kShadowAlpha = 0.28f;

private:
    std::vector<ShapeInstance>& MutableBatch(RenderPass pass, engine::PrimitiveShape shape) {
        return batches_[static_cast<size_t>(pass)][static_cast<size_t>(shape)];
    }
    // Adds the instance unless the view's planes leave it out.
    void Add(RenderPass pass, engine::PrimitiveShape shape, const ShapeInstance& instance);

    std::array<std::array<std::vector<ShapeInstance>, engine::kPrimitiveShapeCount>, kRenderPassCount>
        batches_;
    // The view's six planes (a, b, c, d, normalised; inside where a x + b y + c z + d >= 0).
    std::array<std::array<float, 4>, 6> planes_{};
    bool culling_ = false;
    size_t culled_ = 0;
};

}  // namespace magicshop::app
