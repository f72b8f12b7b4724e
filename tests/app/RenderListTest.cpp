#include <gtest/gtest.h>

#include "app/RenderList.h"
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

}  // namespace
