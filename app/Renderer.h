#pragma once
#include <array>
#include <span>
#include <string>

#include "app/RenderList.h"
#include "engine/math/Color.h"

namespace engine {
class Scene;
}

namespace magicshop::app {

// Draws the world through the scene's main camera with OpenGL 3.3 core: the unit shapes as
// instanced flat-shaded meshes under one directional light (Lighting), round ones at the detail
// their size on screen needs (RenderList), then the round ground shadows and the particles
// blended on top, then see-through shapes. Needs a current GL context for its whole life.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shader and uploads the meshes; false with the reason.
    bool Init(std::string& error);
    // Draws a frame into the current framebuffer of `width` x `height` pixels.
    void Draw(const engine::Scene& scene, int width, int height);

    // Behind the shop, where nothing is drawn.
    static constexpr engine::Color kBackground{0.16f, 0.18f, 0.24f, 1};

    const RenderList& LastList() const { return list_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, normals = 0, indices = 0;
        int indexCount = 0;
    };
    // Draws every detail level of a pass and shape.
    void DrawBatches(RenderPass pass, engine::PrimitiveShape shape);
    // Every shape of a pass, closed shapes by their faces towards the camera only (the flat
    // disc is open and keeps both).
    void DrawNearFaces(RenderPass pass);
    void DrawBatch(const GpuMesh& mesh, std::span<const ShapeInstance> instances);
    void Release();

    RenderList list_;
    std::array<std::array<GpuMesh, kDetailLevels>, engine::kPrimitiveShapeCount> meshes_{};
    unsigned program_ = 0;
    unsigned instanceBuffer_ = 0;
    int viewProjection_ = -1, cameraPosition_ = -1, toLight_ = -1, ambient_ = -1, diffuse_ = -1, lit_ = -1;
};

}  // namespace magicshop::app
