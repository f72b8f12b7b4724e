#include "app/RenderList.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/math/Mathf.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/ProceduralWalk.h"
#include "engine/scene/Scene.h"

namespace magicshop::app {
namespace {

glm::mat4 ToGlm(const std::array<float, 16>& m) {
    return glm::make_mat4(m.data());
}

std::array<float, 16> FromGlm(const glm::mat4& m) {
    std::array<float, 16> out;
    const float* p = glm::value_ptr(m);
    std::copy(p, p + 16, out.begin());
    return out;
}

glm::mat4 ObjectMatrix(const engine::Transform& t) {
    engine::Vector3 p = t.Position();
    engine::Quaternion q = t.Rotation();
    engine::Vector3 s = t.LossyScale();
    engine::Vector3 x = q * engine::Vector3{s.x, 0, 0};
    engine::Vector3 y = q * engine::Vector3{0, s.y, 0};
    engine::Vector3 z = q * engine::Vector3{0, 0, s.z};
    return glm::mat4(x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1);
}

// The walk's pose change, about the walking object's own origin (its feet): up by the bob,
// rolled by the sway about its forward axis, tilted forward by the lean about its right axis.
glm::mat4 WalkPose(const engine::ProceduralWalk& walk) {
    glm::mat4 pivot = ObjectMatrix(walk.GetTransform());
    glm::mat4 local = glm::translate(glm::mat4(1), {0, walk.Bob(), 0}) *
                      glm::rotate(glm::mat4(1), glm::radians(walk.Sway()), {0, 0, 1}) *
                      glm::rotate(glm::mat4(1), glm::radians(walk.Lean()), {1, 0, 0});
    return pivot * local * glm::inverse(pivot);
}

}  // namespace

void RenderList::Clear() {
    for (auto& pass : batches_)
        for (auto& batch : pass) batch.clear();
    for (auto& pass : levels_)
        for (auto& shape : pass)
            for (auto& level : shape) level.clear();
    for (auto& pass : levelEnds_)
        for (auto& ends : pass) ends.fill(0);
}

int RenderList::DetailFor(float pixelRadius) {
    // Coarsest first: the first level whose facets (the circle's length over its segments) fit.
    for (int level = kDetailLevels - 1; level > 0; --level)
        if (2 * engine::Mathf::PI * pixelRadius <= kFacetPixels * static_cast<float>(kDetailSegments[level]))
            return level;
    return 0;
}

std::span<const ShapeInstance> RenderList::DetailBatch(RenderPass pass, engine::PrimitiveShape shape,
                                                       int level) const {
    const auto& batch = Batch(pass, shape);
    const auto& ends = levelEnds_[static_cast<size_t>(pass)][static_cast<size_t>(shape)];
    if (level < 0 || level >= kDetailLevels) return {};
    const size_t begin = level == 0 ? 0 : ends[static_cast<size_t>(level - 1)];
    const size_t end = ends[static_cast<size_t>(level)];
    return std::span<const ShapeInstance>(batch).subspan(begin, end - begin);
}

void RenderList::JoinDetailLevels() {
    for (size_t pass = 0; pass < batches_.size(); ++pass)
        for (size_t shape = 0; shape < batches_[pass].size(); ++shape) {
            auto& batch = batches_[pass][shape];
            for (size_t level = 0; level < kDetailLevels; ++level) {
                const auto& part = levels_[pass][shape][level];
                batch.insert(batch.end(), part.begin(), part.end());
                levelEnds_[pass][shape][level] = batch.size();
            }
        }
}

size_t RenderList::Count(RenderPass pass) const {
    size_t n = 0;
    for (const auto& batch : batches_[static_cast<size_t>(pass)]) n += batch.size();
    return n;
}

void RenderList::Add(RenderPass pass, engine::PrimitiveShape shape, ShapeInstance instance) {
    auto& m = instance.model;
    const glm::mat3 axes(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]);
    if (glm::determinant(axes) < 0)
        for (int row = 0; row < 3; ++row) m[static_cast<size_t>(row)] = -m[static_cast<size_t>(row)];
    int level = 0;
    if (culling_) {
        // Every unit shape lies within 1 of its centre (the capsule reaches exactly 1); the
        // longest axis of the model scales that sphere.
        auto axis = [&axes](int c) { return glm::length(axes[c]); };
        const float radius = std::max({axis(0), axis(1), axis(2)});
        for (const auto& p : planes_)
            if (p[0] * m[12] + p[1] * m[13] + p[2] * m[14] + p[3] < -radius) {
                ++culled_;
                return;
            }
        if (shape != engine::PrimitiveShape::Box && pixelsAtUnitDepth_ > 0) {
            // The round part has radius 0.5 across the shape's x and z; it is sized where the
            // bounding sphere comes nearest the camera, so nothing is coarser than its nearest part.
            const float w = depthRow_[0] * m[12] + depthRow_[1] * m[13] + depthRow_[2] * m[14] + depthRow_[3];
            const float nearest = w - radius * depthPerUnit_;
            const float round = 0.5f * std::max(axis(0), axis(2));
            if (nearest > 1e-3f) level = DetailFor(round * pixelsAtUnitDepth_ / nearest);
        }
    }
    levels_[static_cast<size_t>(pass)][static_cast<size_t>(shape)][static_cast<size_t>(level)].push_back(
        instance);
}

void RenderList::Build(const engine::Scene& scene, const std::array<float, 16>* viewProjection,
                       float viewportHeight) {
    Clear();
    culled_ = 0;
    culling_ = viewProjection != nullptr;
    pixelsAtUnitDepth_ = 0;
    if (culling_) {
        // The planes of a view-projection matrix are sums and differences of its rows.
        const glm::mat4 vp = ToGlm(*viewProjection);
        const glm::vec4 row[4] = {glm::row(vp, 0), glm::row(vp, 1), glm::row(vp, 2), glm::row(vp, 3)};
        const glm::vec4 planes[6] = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                     row[3] - row[1], row[3] + row[2], row[3] - row[2]};
        for (int i = 0; i < 6; ++i) {
            const float length = glm::length(glm::vec3(planes[i]));
            const glm::vec4 n = length > 0 ? planes[i] / length : planes[i];
            planes_[static_cast<size_t>(i)] = {n.x, n.y, n.z, n.w};
        }
        // Clip y over clip w spans 2 across the viewport, so a length l at clip w covers
        // l x |y row| / w x height / 2 pixels (an orthographic camera has w = 1 everywhere).
        depthRow_ = {row[3].x, row[3].y, row[3].z, row[3].w};
        depthPerUnit_ = glm::length(glm::vec3(row[3]));
        if (viewportHeight > 0) pixelsAtUnitDepth_ = glm::length(glm::vec3(row[1])) * viewportHeight / 2;
    }
    for (engine::PrimitiveRenderer* r : scene.FindObjectsOfType<engine::PrimitiveRenderer>()) {
        if (!r->IsActiveAndEnabled()) continue;
        std::array<float, 16> model = r->WorldMatrix();
        const engine::ProceduralWalk* walk =
            r->GetGameObject().GetComponentInParent<engine::ProceduralWalk>();
        if (walk != nullptr && walk->Enabled() && walk->Blend() > 0)
            model = FromGlm(WalkPose(*walk) * ToGlm(model));
        RenderPass pass = r->color.a < 1 ? RenderPass::Transparent : RenderPass::Opaque;
        if (r->color.a > 0) Add(pass, r->primitive, {model, r->color});

        if (r->shadowRadius > 0) {
            const engine::Transform& t = r->GetTransform();
            engine::Vector3 at = t.Position();
            engine::Vector3 scale = t.LossyScale();
            float diameter = 2 * r->shadowRadius * std::max(std::abs(scale.x), std::abs(scale.z));
            glm::mat4 disc = glm::translate(glm::mat4(1), {at.x, kShadowLift, at.z}) *
                             glm::scale(glm::mat4(1), {diameter, 1, diameter});
            Add(RenderPass::Unlit, engine::PrimitiveShape::Disc, {FromGlm(disc), {0, 0, 0, kShadowAlpha}});
        }
    }
    for (engine::ParticleEffect* effect : scene.FindObjectsOfType<engine::ParticleEffect>()) {
        if (!effect->IsActiveAndEnabled() || effect->ParticleCount() == 0) continue;
        for (const engine::Particle& p : effect->Particles()) {
            engine::Vector3 at = effect->WorldPosition(p);
            glm::mat4 m = glm::translate(glm::mat4(1), {at.x, at.y, at.z}) *
                          glm::scale(glm::mat4(1), glm::vec3(p.size));
            // Only the near faces of a particle are drawn: with the alpha of two layers it comes
            // out as it did when its far faces were blended too.
            engine::Color color = p.color;
            color.a = 1 - (1 - color.a) * (1 - color.a);
            Add(RenderPass::Unlit, engine::PrimitiveShape::Sphere, {FromGlm(m), color});
        }
    }
    JoinDetailLevels();
}

}  // namespace magicshop::app
