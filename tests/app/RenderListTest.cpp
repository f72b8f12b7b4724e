/*
 * Builds a RenderList from small scenes and reads back its batches, which are grouped by pass,
 * shape and detail level. The tests add shapes through the shared harness, call Build() and then
 * look at the model matrices, colours and counts. They cover the choice of pass, shadows, the
 * walking lift, particles, culling, detail levels and mirrored models. Build() has to run after
 * the scene is set up, and a second call replaces the earlier result. Its view and viewport height
 * are optional: without a view nothing is culled, and without the height everything gets the
 * finest level.
 */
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

// Matrices are stored column by column, so the fourth column, elements 12 to 14, holds the
// position.
engine::Vector3 Translation(const std::array<float, 16>& m) {
    return {m[12], m[13], m[14]};
}

class RenderListTest : public ::testing::Test {
protected:
    // A camera at the origin looking along +z, 60 degrees up and down, square; its view-projection.
    std::array<float, 16> CameraLookingAlongZ() {
        engine::GameObject* eye = harness.GetScene().CreateGameObject("Camera");
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60);
        camera->SetAspect(1);
        camera->SetNearClipPlane(0.3f);
        camera->SetFarClipPlane(100);
        const std::array<float, 16> view = camera->ViewMatrix();
        const std::array<float, 16> projection = camera->ProjectionMatrix();
        // Starts at zero because the loop below adds into it. The result is projection times view,
        // so a point is taken into camera space first; the element at a row and column is the sum
        // over k of projection(row, k) x view(k, column).
        std::array<float, 16> viewProjection{};
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    viewProjection[col * 4 + row] += projection[k * 4 + row] * view[col * 4 + k];
        return viewProjection;
    }
    // Returns the renderer so that a test can go on to change its scale, shadow or enabled state.
    // Such changes must come before Build() to show up in the list.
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

// Alpha picks the pass: 1 is opaque, 0.5 transparent, and 0 is not drawn at all. A disabled
// renderer or an inactive object is left out too.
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
    // The box and the jar. Together with the next two totals this shows that the cone, the capsule
    // and the disc landed in no pass.
    EXPECT_EQ(list.Count(RenderPass::Opaque), 2u);
    EXPECT_EQ(list.Count(RenderPass::Transparent), 1u);
    EXPECT_EQ(list.Count(RenderPass::Unlit), 0u);
}

TEST_F(RenderListTest, AShadowIsADarkDiscOnTheFloorUnderTheObject) {
    auto* r = AddShape("Body", PrimitiveShape::Capsule, {2, 3, -1});
    r->shadowRadius = 0.5f;
    // The x and z scales differ on purpose: the larger, 2, must win on both axes so that the
    // shadow stays round. The diameter is 2 x 0.5 x 2 = 2.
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
    // With sway and lean off, the bob is the only movement left, so the expected heights are
    // simple sums.
    walk->swayDegrees = 0;
    walk->leanDegrees = 0;
    // Its shape is left at the default, which the box batch below relies on: it expects this body
    // and the crate.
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
    // A bob of zero would let the height checks pass without any lift.
    ASSERT_GT(walk->Bob(), 0);
    list.Build(harness.GetScene());
    const auto& boxes = list.Batch(RenderPass::Opaque, PrimitiveShape::Box);
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        engine::Vector3 at = Translation(box.model);
        // The batch is not searched by name; the crate is told apart by its z of 5, while the body
        // stands at 0.
        float expectedY = at.z == 5 ? 0 : walk->Bob();  // the crate is not part of the walker
        EXPECT_FLOAT_EQ(at.y, expectedY);
    }
    // The hat sits 2 above the model and gets the bob once, from its parent.
    EXPECT_FLOAT_EQ(Translation(list.Batch(RenderPass::Opaque, PrimitiveShape::Cone)[0].model).y,
                    2 + walk->Bob());
}

TEST_F(RenderListTest, LiveParticlesAreUnlitSpheres) {
    // Must be in the scene before the frames are stepped, as it is what moves the effect on.
    harness.GetScene().AddSystem<engine::ParticleSystemUpdater>();
    engine::GameObject* o = harness.GetScene().CreateGameObject("Sparks");
    auto* effect = o->AddComponent<engine::ParticleEffect>();
    effect->Settings().rateOverTime = 100;
    effect->Settings().startColor = engine::ParticleColorRange::Constant({1, 0.5f, 0, 0.4f});
    effect->Play();
    harness.StepFrames(10);
    ASSERT_GT(effect->ParticleCount(), 0);
    list.Build(harness.GetScene());
    const auto& drawn = list.Batch(RenderPass::Unlit, PrimitiveShape::Sphere);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(effect->ParticleCount()));
    // Only the near face is drawn, so it carries the alpha of the two layers it stands for.
    const float alpha = effect->Particles().front().color.a;
    // At an alpha of 1 the formula below also gives 1, so the check would prove nothing.
    ASSERT_LT(alpha, 1);
    // Two layers of alpha a let (1 - a) squared through. An alpha of 0.4, for example, gives 1 -
    // 0.6 x 0.6 = 0.64.
    EXPECT_FLOAT_EQ(drawn.front().color.a, 1 - (1 - alpha) * (1 - alpha));
}

// The camera at the origin looking along +z (60 degrees up and down, square): what lies wholly
// outside its view is left out, what touches it stays.
TEST_F(RenderListTest, LeavesOutOnlyWhatIsWhollyOffScreen) {
    const std::array<float, 16> viewProjection = CameraLookingAlongZ();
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
    // Boxes are one unit wide before scaling. The one at x 5.9 starts at 5.4, inside the 5.77
    // limit. The one at x 9 with scale 8 starts at 9 - 4 = 5 and is seen, though its centre is
    // outside; unscaled it would start at 8.5.
    for (const Case& c : cases) AddShape(c.name, PrimitiveShape::Box, c.at)->GetTransform().SetLocalScale(
        engine::Vector3::One() * c.scale);
    list.Build(harness.GetScene(), &viewProjection);
    const auto& drawn = list.Batch(RenderPass::Opaque, PrimitiveShape::Box);
    size_t expectedDrawn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const auto& instance) {
            // The instances are matched by position, so no two cases may share one.
            return Translation(instance.model) == c.at;
        });
        EXPECT_EQ(found, c.drawn);
        expectedDrawn += c.drawn ? 1 : 0;
    }
    // Catches a box that is listed twice, which the search above would miss.
    EXPECT_EQ(drawn.size(), expectedDrawn);
    // Three of the seven boxes are drawn, so four are culled.
    EXPECT_EQ(list.Culled(), std::size(cases) - expectedDrawn);
    // Without a view nothing is left out.
    list.Build(harness.GetScene());
    EXPECT_EQ(list.Batch(RenderPass::Opaque, PrimitiveShape::Box).size(), std::size(cases));
    // The count belongs to the latest Build() and doesn't add up over calls.
    EXPECT_EQ(list.Culled(), 0u);
}

TEST(RenderListDetail, FacetsStayWithinThreePixels) {
    using magicshop::app::kDetailSegments;
    // Level 0 is the finest, and higher numbers are coarser.
    const int coarsest = magicshop::app::kDetailLevels - 1;
    EXPECT_EQ(RenderList::DetailFor(0), coarsest);
    EXPECT_EQ(RenderList::DetailFor(1000), 0);
    int previous = coarsest;
    // Steps of 0.25 are exact in binary, so the radius gathers no rounding error on its way up.
    for (float radius = 0.25f; radius < 40; radius += 0.25f) {
        SCOPED_TRACE(radius);
        const int level = RenderList::DetailFor(radius);
        EXPECT_LE(level, previous) << "a larger shape got a coarser level";
        previous = level;
        auto facet = [radius](int l) {
            // The length of one facet in pixels, taken as the circumference divided by the
            // segments. A radius of 10 with 12 segments would give 62.8 / 12, about 5.2.
            return 2 * 3.14159265f * radius / static_cast<float>(kDetailSegments[static_cast<size_t>(l)]);
        };
        // Within the limit (the finest level is taken whatever the size), and no finer than needed.
        if (level > 0) {
            // The small margin allows for float rounding when a facet falls right on the limit.
            EXPECT_LE(facet(level), RenderList::kFacetPixels * 1.0001f);
        }
        if (level < coarsest) {
            // The next coarser level would break the limit, so the chosen one is the coarsest that
            // fits.
            EXPECT_GT(facet(level + 1), RenderList::kFacetPixels);
        }
    }
}

// Spheres near and far: the near one (about 166 pixels across its radius on a 960 pixel high
// viewport) keeps the finest mesh, the small far one gets the coarsest; boxes have no round part.
TEST_F(RenderListTest, RoundShapesGetTheDetailTheirSizeOnScreenNeeds) {
    const std::array<float, 16> viewProjection = CameraLookingAlongZ();
    // Half the viewport, 480 pixels, divided by tan(30 degrees) is about 831 pixels per unit at
    // distance 1. The radius of 0.5 seen at 2.5, the distance of the sphere's near side, gives the
    // size named above.
    AddShape("Near", PrimitiveShape::Sphere, {0, 0, 3});
    // Scaled to a radius of 0.1 at distance 60, this covers only about 1.4 pixels.
    AddShape("Far", PrimitiveShape::Sphere, {0, 0, 60})->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
    AddShape("Far crate", PrimitiveShape::Box, {0, 0, 60})->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
    list.Build(harness.GetScene(), &viewProjection, 960);
    const int coarsest = magicshop::app::kDetailLevels - 1;
    // Batch() spans the detail levels, so both spheres count here, while DetailBatch() returns
    // those of a single level.
    ASSERT_EQ(list.Batch(RenderPass::Opaque, PrimitiveShape::Sphere).size(), 2u);
    ASSERT_EQ(list.DetailBatch(RenderPass::Opaque, PrimitiveShape::Sphere, 0).size(), 1u);
    EXPECT_EQ(Translation(list.DetailBatch(RenderPass::Opaque, PrimitiveShape::Sphere, 0)[0].model).z, 3);
    ASSERT_EQ(list.DetailBatch(RenderPass::Opaque, PrimitiveShape::Sphere, coarsest).size(), 1u);
    EXPECT_EQ(Translation(list.DetailBatch(RenderPass::Opaque, PrimitiveShape::Sphere, coarsest)[0].model).z, 60);
    // Just as small and far as the second sphere, yet filed under level 0.
    EXPECT_EQ(list.DetailBatch(RenderPass::Opaque, PrimitiveShape::Box, 0).size(), 1u);

    // Without the viewport's size every shape is drawn at the finest level.
    list.Build(harness.GetScene(), &viewProjection);
    EXPECT_EQ(list.DetailBatch(RenderPass::Opaque, PrimitiveShape::Sphere, 0).size(), 2u);
    EXPECT_TRUE(list.DetailBatch(RenderPass::Opaque, PrimitiveShape::Sphere, coarsest).empty());
}

// A mirrored model is stored unmirrored (x axis turned back), so its faces keep their winding.
TEST_F(RenderListTest, AMirroredShapeIsStoredTurnedBack) {
    // One negative scale mirrors the model. Turning x back changes (-1, 2, 3) into (1, 2, 3) and
    // leaves the position alone.
    AddShape("Mirrored", PrimitiveShape::Cylinder, {1, 2, 3})->GetTransform().SetLocalScale({-1, 2, 3});
    AddShape("Flipped", PrimitiveShape::Cone, {0, 0, 0})->GetTransform().SetLocalScale({1, -1, 1});
    list.Build(harness.GetScene());
    const auto& cylinder = list.Batch(RenderPass::Opaque, PrimitiveShape::Cylinder)[0].model;
    EXPECT_FLOAT_EQ(cylinder[0], 1);
    EXPECT_FLOAT_EQ(cylinder[5], 2);
    EXPECT_FLOAT_EQ(cylinder[10], 3);
    EXPECT_EQ(Translation(cylinder), (engine::Vector3{1, 2, 3}));
    // The cone upside down stays upside down: only x is turned.
    const auto& cone = list.Batch(RenderPass::Opaque, PrimitiveShape::Cone)[0].model;
    // The scale (1, -1, 1) becomes (-1, -1, 1). Two negative axes make a half turn about z, which
    // is no longer a mirroring.
    EXPECT_FLOAT_EQ(cone[0], -1);
    EXPECT_FLOAT_EQ(cone[5], -1);
    EXPECT_FLOAT_EQ(cone[10], 1);
}

}  // namespace
