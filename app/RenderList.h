#pragma once
#include <array>
#include <span>
#include <vector>

#include "app/PrimitiveMeshes.h"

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

// Everything a frame draws of the world, sorted into instanced batches by pass and shape, and
// within a batch by detail level (kDetailSegments). Built from the scene without any graphics
// library, so that what is drawn can be checked headless.
//
// An instance whose model mirrors (negative determinant) is stored with its x axis turned back:
// every unit shape is symmetric in x, so it covers the same surface, and its triangles keep
// their winding on screen, which lets the renderer skip the faces turned away from the camera.
class RenderList {
public:
    void Clear();
    // Collects the enabled PrimitiveRenderers (with their procedural walk applied), their round
    // ground shadows, and the live particles of every effect (spheres with the alpha of two
    // layers, as only their near faces are drawn). With a camera's view-projection
    // (column-major), what lies wholly outside its view is left out: each instance is tested by
    // a sphere around its unit shape, so nothing partly visible is ever dropped. With the height
    // of the viewport in pixels as well, each round shape gets the coarsest detail level whose
    // facets stay within kFacetPixels on screen; without it, the finest.
    void Build(const engine::Scene& scene, const std::array<float, 16>* viewProjection = nullptr,
               float viewportHeight = 0);
    // Instances the last Build left out as off screen.
    size_t Culled() const { return culled_; }

    // All the instances of a pass and shape, finest detail first.
    const std::vector<ShapeInstance>& Batch(RenderPass pass, engine::PrimitiveShape shape) const {
        return batches_[static_cast<size_t>(pass)][static_cast<size_t>(shape)];
    }
    // The part of Batch(pass, shape) drawn at detail level `level` (an index of kDetailSegments).
    std::span<const ShapeInstance> DetailBatch(RenderPass pass, engine::PrimitiveShape shape, int level) const;
    size_t Count(RenderPass pass) const;

    // The widest a facet of a round shape may be on screen, in pixels, before a finer level is
    // taken: the outline then strays from the true circle by under half a pixel, and the facets
    // read as the same smooth shading.
    static constexpr float kFacetPixels = 3;
    // The detail level for a round shape whose round part has `pixelRadius` pixels on screen.
    static int DetailFor(float pixelRadius);

    // Height of the shadow discs above the floor (y = 0), just enough to win the depth test.
    static constexpr float kShadowLift = 0.015f;
    static constexpr float kShadowAlpha = 0.28f;

private:
    // Adds the instance unless the view's planes leave it out.
    void Add(RenderPass pass, engine::PrimitiveShape shape, ShapeInstance instance);
    // Joins the levels of every pass and shape into its batch.
    void JoinDetailLevels();

    template <typename T>
    using PerPassAndShape = std::array<std::array<T, engine::kPrimitiveShapeCount>, kRenderPassCount>;
    PerPassAndShape<std::vector<ShapeInstance>> batches_;
    // Where each level ends in its batch; and the levels while Build collects them.
    PerPassAndShape<std::array<size_t, kDetailLevels>> levelEnds_{};
    PerPassAndShape<std::array<std::vector<ShapeInstance>, kDetailLevels>> levels_;
    // The view's six planes (a, b, c, d, normalised; inside where a x + b y + c z + d >= 0).
    std::array<std::array<float, 4>, 6> planes_{};
    // The view-projection's row that gives a point's clip w, how much w changes per world unit,
    // and the pixels a world unit covers at w = 1.
    std::array<float, 4> depthRow_{};
    float depthPerUnit_ = 0;
    float pixelsAtUnitDepth_ = 0;
    bool culling_ = false;
    size_t culled_ = 0;
};

}  // namespace magicshop::app
