#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/RenderList.h"
#include "engine/camera/Camera.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/ProceduralWalk.h"
#include "engine/testing/SceneHarness.h"

namespace {

using engine::PrimitiveShape;
using magicshop::app::RenderList;
using magicshop::app::RenderPass;

engine::Vector3 Translation(const std::array<float, 16>& m) {
    return {m[12], m[13], m[14]};
}

class RenderListTest : public ::testing::Test {
protected:
    engine::PrimitiveRenderer* AddShape(const char* name, PrimitiveShape shape, engine::Vector3 at,
                                        engine::Color color = engine::Color::White()) {
        engine::GameObject* o = harness.GetScene().CreateGameObject(name);
        o->GetTransform().SetPosition(at);
        auto* r = o->AddComponent<engine::PrimitiveRenderer>();
        r->primitive = shape;
        r->color = color;
        return r;
    }
    engine::SceneHarness harness;
    RenderList list;
};

TEST_F(RenderListTest, SortsShapesIntoPassesByShapeAndAlpha) {
    AddShape("Crate", PrimitiveShape::Box, {1, 0, 2});
    AddShape("Jar", PrimitiveShape::Cylinder, {0, 0, 0}, {1, 0, 0, 1});
    AddShape("Glass", PrimitiveShape::Sphere, {0, 0, 0}, {1, 1, 1, 0.5f});
    AddShape("Hidden", PrimitiveShape::Cone, {0, 0, 0}, {1, 1, 1, 0});
    AddShape("Disabled", PrimitiveShape::Capsule, {0, 0, 0})->SetEnabled(false);
    AddShape("Inactive", PrimitiveShape::Disc, {0, 0, 0})->GetGameObject().SetActive(false);
    list.Build(harness.GetScene());

    ASSERT_EQ(list.Batch(RenderPass::Opaque, PrimitiveShape::Box).size(), 1u);
    EXPECT_EQ(Translation(list.Batch(RenderPass::Opaque, PrimitiveShape::Box)[0].model),
              (engine::Vector3{1, 0, 2}));
    EXPECT_EQ(list.Batch(RenderPass::Opaque, PrimitiveShape::Cylinder).size(), 1u);
    EXPECT_EQ(list.Batch(RenderPass::Transparent, PrimitiveShape::Sphere).size(), 1u);
    EXPECT_EQ(list.Count(RenderPass::Opaque), 2u);
    EXPECT_EQ(list.Count(RenderPass::Transparent), 1u);
    EXPECT_EQ(list.Count(RenderPass::Unlit), 0u);
}

TEST_F(RenderListTest, AShadowIsADarkDiscOnTheFloorUnderTheObject) {
    auto* r = AddShape("Body", PrimitiveShape::Capsule, {2, 3, -1});
    r->shadowRadius = 0.5f;
    r->GetTransform().SetLocalScale({2, 1, 1});
    list.Build(harness.GetScene());
    const auto& shadows = list.Batch(RenderPass::Unlit, PrimitiveShape::Disc);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(Translation(shadows[0].model), (engine::Vector3{2, RenderList::kShadowLift, -1}));
    // Diameter: twice the radius, times the larger floor scale of the object.
    EXPECT_FLOAT_EQ(shadows[0].model[0], 2.0f);
    EXPECT_FLOAT_EQ(shadows[0].model[10], 2.0f);
    EXPECT_FLOAT_EQ(shadows[0].color.a, RenderList::kShadowAlpha);
}

TEST_F(RenderListTest, TheWalkLiftsEveryShapeBelowTheWalkingObject) {
    engine::GameObject* model = harness.GetScene().CreateGameObject("Model");
    auto* walk = model->AddComponent<engine::ProceduralWalk>();
    walk->swayDegrees = 0;
    walk->leanDegrees = 0;
    auto* body = model->AddComponent<engine::PrimitiveRenderer>();
    engine::GameObject* hat = harness.GetScene().CreateGameObject("Hat", model->transform());
    hat->GetTransform().SetLocalPosition({0, 2, 0});
    auto* hatShape = hat->AddComponent<engine::PrimitiveRenderer>();
    hatShape->primitive = PrimitiveShape::Cone;
    auto* bystander = AddShape("Crate", PrimitiveShape::Box, {0, 0, 5});
    (void)body;
    (void)bystander;

    // A quarter of a step at full blend: the body is on its way up.
    walk->Advance(0.25f / walk->stepsPerSecond, 1.0f, 1.0f);
    ASSERT_GT(walk->Bob(), 0);
    list.Build(harness.GetScene());
    const auto& boxes = list.Batch(RenderPass::Opaque, PrimitiveShape::Box);
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        engine::Vector3 at = Translation(box.model);
        float expectedY = at.z == 5 ? 0 : walk->Bob();  // the crate is not part of the walker
        EXPECT_FLOAT_EQ(at.y, expectedY);
    }
    EXPECT_FLOAT_EQ(Translation(list.Batch(RenderPass::Opaque, PrimitiveShape::Cone)[0].model).y,
                    2 + walk->Bob());
}

TEST_F(RenderListTest, LiveParticlesAreUnlitSpheres) {
    harness.GetScene().AddSystem<engine::ParticleSystemUpdater>();
    engine::GameObject* o = harness.GetScene().CreateGameObject("Sparks");
    auto* effect = o->AddComponent<engine::ParticleEffect>();
    effect->Settings().rateOverTime = 100;
    effect->Play();
    harness.StepFrames(10);
    ASSERT_GT(effect->ParticleCount(), 0);
    list.Build(harness.GetScene());
    EXPECT_EQ(list.Batch(RenderPass::Unlit, PrimitiveShape::Sphere).size(),
              static_cast<size_t>(effect->ParticleCount()));
}

// The camera at the origin looking along +z (60 degrees up and down, square): what lies wholly
// outside its view is left out, what touches it stays.
TEST_F(RenderListTest, LeavesOutOnlyWhatIsWhollyOffScreen) {
    engine::GameObject* eye = harness.GetScene().CreateGameObject("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    camera->SetAspect(1);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(100);
    struct Case {
        const char* name;
        engine::Vector3 at;
        float scale;
        bool drawn;
    };
    // At distance 10 the view reaches tan(30 degrees) x 10 = 5.77 to each side.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 1, true},
        {"behind", {0, 0, -10}, 1, false},
        {"beyond the far plane", {0, 0, 150}, 1, false},
        {"far to the right", {12, 0, 10}, 1, false},
        {"far below", {0, -12, 10}, 1, false},
        {"half in view at the right edge", {5.9f, 0, 10}, 1, true},
        {"a long shelf reaching into view", {9, 0, 10}, 8, true},
    };
    for (const Case& c : cases) AddShape(c.name, PrimitiveShape::Box, c.at)->GetTransform().SetLocalScale(
        engine::Vector3::One() * c.scale);
    const std::array<float, 16> view = camera->ViewMatrix();
    const std::array<float, 16> projection = camera->ProjectionMatrix();
    std::array<float, 16> viewProjection{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                viewProjection[col * 4 + row] += projection[k * 4 + row] * view[col * 4 + k];
    list.Build(harness.GetScene(), &viewProjection);
    const auto& drawn = list.Batch(RenderPass::Opaque, PrimitiveShape::Box);
    size_t expectedDrawn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const auto& instance) {
            return Translation(instance.model) == c.at;
        });
        EXPECT_EQ(found, c.drawn);
        expectedDrawn += c.drawn ? 1 : 0;
    }
    EXPECT_EQ(drawn.size(), expectedDrawn);
    EXPECT_EQ(list.Culled(), std::size(cases) - expectedDrawn);
    // Without a view nothing is left out.
    list.Build(harness.GetScene());
    EXPECT_EQ(list.Batch(RenderPass::Opaque, PrimitiveShape::Box).size(), std::size(cases));
    EXPECT_EQ(list.Culled(), 0u);
}

}  // namespace
