/*
 * Exercises the primitive renderer and the procedural walk through their numbers alone, with
 * nothing drawn. The renderer tests load JSON scene text or build a parent and child, then compare
 * fields, log text or points sent through the world matrix. The walk is first advanced by hand
 * with chosen times, then by harness frames that take the blend from an Animator's parameters.
 * Each test owns its harness, so objects and log entries do not carry over, and component types
 * are registered before the scenes that need them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationRegistration.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/SceneFile.h"
#include "engine/math/Mathf.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/ProceduralWalk.h"
#include "engine/render/RenderRegistration.h"
#include "engine/testing/SceneHarness.h"

namespace {

using engine::PrimitiveRenderer;
using engine::PrimitiveShape;
using engine::ProceduralWalk;
using engine::Vector3;

// Reads the matrix as column-major, with the translation in elements 12 to 14, and treats p as a
// point (w = 1). Elements 3, 7, 11 and 15 are left out and nothing is divided by w, so this suits
// affine matrices only.
Vector3 Apply(const std::array<float, 16>& m, Vector3 p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Allows 1e-5 on each axis, because a turn of 90 degrees goes through rounded sines and cosines
// and need not give exact zeros. The checks are non-fatal, so one call can report all three axes.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(PrimitiveRenderer, ReadsItsShapeFromSceneFilesByName) {
    engine::RegisterRenderComponents();
    engine::SceneHarness harness;
    auto result =
        engine::SceneFile::LoadText(harness.GetScene(), R"({"objects": [{"name": "Hat", "components": [
        {"type": "PrimitiveRenderer", "fields": {"primitive": "Cone", "color": {"r": 0.5, "g": 0.25, "b": 1, "a": 1},
         "offset": {"x": 0, "y": 1.5, "z": 0}, "rotation": {"x": -8, "y": 0, "z": 0},
         "scale": {"x": 0.5, "y": 0.7, "z": 0.5}, "shadowRadius": 0.4}}]}]})",
                                    "hat.scene.json");
    // The streamed text guards front() against an empty error list. The assert ends the test here,
    // before Find is asked for an object that a failed load may not have made.
    ASSERT_TRUE(result) << (result.errors.empty() ? "" : result.errors.front());
    auto* r = harness.GetScene().Find("Hat")->GetComponent<PrimitiveRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->primitive, PrimitiveShape::Cone);
    EXPECT_EQ(r->color, (engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(r->offset, (Vector3{0, 1.5f, 0}));
    EXPECT_EQ(r->rotation, (Vector3{-8, 0, 0}));
    EXPECT_EQ(r->scale, (Vector3{0.5f, 0.7f, 0.5f}));
    EXPECT_FLOAT_EQ(r->shadowRadius, 0.4f);
}

TEST(PrimitiveRenderer, AnUnknownShapeNameIsAnErrorNamingTheField) {
    engine::RegisterRenderComponents();
    engine::SceneHarness harness;
    // The load result is left unused, as the log is what counts here. The text looked for lists
    // the accepted names in order, so adding or renaming a shape changes this expectation.
    engine::SceneFile::LoadText(harness.GetScene(), R"({"objects": [{"name": "Odd", "components": [
        {"type": "PrimitiveRenderer", "fields": {"primitive": "Torus"}}]}]})",
                                "odd.scene.json");
    EXPECT_TRUE(
        harness.GetLog().Contains(engine::LogLevel::Error,
                                  "PrimitiveRenderer.primitive\": unknown value \"Torus\" (expected Box, "
                                  "Cylinder, Sphere, Capsule, Cone or Disc)"));
}

TEST(PrimitiveRenderer, TheShapeSitsOnTheObjectsWorldPose) {
    engine::SceneHarness harness;
    engine::GameObject* parent = harness.GetScene().CreateGameObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    // The parent's scale acts on the child's local position: (10,0,0) + 2 * (0,0,1) puts the child
    // at (10,0,2).
    engine::GameObject* child = harness.GetScene().CreateGameObject("Child", parent->transform());
    child->GetTransform().SetLocalPosition({0, 0, 1});
    child->GetTransform().SetLocalEulerAngles({0, 90, 0});  // local forward is world +x
    auto* r = child->AddComponent<PrimitiveRenderer>();
    // The offset must not be multiplied by the shape's own scale. With the y scale of 3 below,
    // doing so would put the centre at y = 6 instead of 2.
    r->offset = {0, 1, 0};
    r->scale = {1, 3, 1};
    std::array<float, 16> m = r->WorldMatrix();

    // The unit shape's centre goes to the offset in the object's frame: (10,0,2) + 2 * (0,1,0).
    ExpectNear(Apply(m, {0, 0, 0}), {10, 2, 2});
    ExpectNear(r->WorldCenter(), {10, 2, 2});
    // Its top (y = 0.5) is 0.5 * 3 (shape scale) * 2 (object scale) higher.
    ExpectNear(Apply(m, {0, 0.5f, 0}), {10, 5, 2});
    // Its front (+z) points along world +x after the yaw of 90 degrees.
    ExpectNear(Apply(m, {0, 0, 0.5f}), {11, 2, 2});
}

TEST(ProceduralWalk, BobsOncePerStepScaledByTheBlend) {
    engine::SceneHarness harness;
    auto* walk = harness.GetScene().CreateGameObject("Model")->AddComponent<ProceduralWalk>();
    // A quarter of a step at rate 1, whatever stepsPerSecond is set to. The phases reached below
    // are 0.25, 0.5, 1 and 1.5 steps.
    const float quarterStep = 0.25f / walk->stepsPerSecond;

    // The arguments are seconds, blend and rate. One step is half a sine wave, so a phase of 0.25
    // gives sin(PI / 4), about 0.71 of the full height, while the lean depends on the blend and is
    // full at once.
    walk->Advance(quarterStep, 1.0f, 1.0f);
    EXPECT_NEAR(walk->Phase(), 0.25, 1e-6);
    EXPECT_NEAR(walk->Bob(), walk->bobHeight * std::sin(engine::Mathf::PI / 4), 1e-6f);
    EXPECT_NEAR(walk->Sway(), walk->swayDegrees * std::sin(engine::Mathf::PI / 4), 1e-5f);
    EXPECT_FLOAT_EQ(walk->Lean(), walk->leanDegrees);

    walk->Advance(quarterStep, 1.0f, 1.0f);  // mid-step: the top of the bob
    EXPECT_NEAR(walk->Bob(), walk->bobHeight, 1e-6f);
    walk->Advance(2 * quarterStep, 1.0f, 1.0f);  // end of the step: feet down again
    EXPECT_NEAR(walk->Bob(), 0, 1e-6f);

    // The phase becomes 1 + 0.25 * 2 = 1.5. sin(1.5 * PI) is -1, yet the expected bob is positive:
    // the second step lifts the body just as the first did.
    walk->Advance(quarterStep, 0.5f, 2.0f);  // half the stick: half the height, double the rate
    EXPECT_NEAR(walk->Phase(), 1.5, 1e-6);
    EXPECT_NEAR(walk->Bob(), 0.5f * walk->bobHeight, 1e-6f);
    EXPECT_FLOAT_EQ(walk->Lean(), 0.5f * walk->leanDegrees);

    // A blend of 0 clears the phase even though time passes, so these checks can be exact.
    walk->Advance(quarterStep, 0.0f, 1.0f);  // at rest: standing, and the next walk starts afresh
    EXPECT_EQ(walk->Bob(), 0);
    EXPECT_EQ(walk->Sway(), 0);
    EXPECT_EQ(walk->Lean(), 0);
    EXPECT_EQ(walk->Phase(), 0);
}

TEST(ProceduralWalk, FollowsTheAnimatorsMoveBlendEachFrame) {
    engine::RegisterAnimationTypes();
    engine::SceneHarness harness;
    harness.GetScene().AddSystem<engine::AnimationSystem>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("MoveBlend", engine::AnimatorParameterType::Float);
    // Not set again in this test, so the rate stays 1 and the phase expected below needs no extra
    // factor.
    controller->AddParameter("SpeedMultiplier", engine::AnimatorParameterType::Float).defaultFloat = 1;
    controller->AddLayer("Base Layer").AddState("Idle");
    engine::GameObject* model = harness.GetScene().CreateGameObject("Model");
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* walk = model->AddComponent<ProceduralWalk>();

    // This frame runs at blend 0 and leaves the phase at 0, so the later phase counts just the
    // three frames that follow.
    harness.Step();
    EXPECT_EQ(walk->Blend(), 0);
    animator->SetFloat("MoveBlend", 0.5f);
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(walk->Blend(), 0.5f);
    // The blend of 0.5 lowers the bob but does not slow the phase, which still gains the full
    // frame time multiplied by stepsPerSecond.
    EXPECT_NEAR(walk->Phase(), 3 * harness.FrameDelta() * walk->stepsPerSecond, 1e-5);
    EXPECT_GT(walk->Bob(), 0);
}

TEST(ProceduralWalk, WithoutTheParametersItStandsStillQuietly) {
    engine::RegisterAnimationTypes();
    engine::SceneHarness harness;
    harness.GetScene().AddSystem<engine::AnimationSystem>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddLayer("Base Layer").AddState("Idle");
    engine::GameObject* model = harness.GetScene().CreateGameObject("Model");
    model->AddComponent<engine::Animator>()->SetController(controller);
    auto* walk = model->AddComponent<ProceduralWalk>();
    // The controller has no parameters at all. Several frames are run so that a warning raised on
    // each lookup would show up in the log.
    harness.StepFrames(3);
    EXPECT_EQ(walk->Bob(), 0);
    EXPECT_EQ(harness.GetLog().Texts(engine::LogLevel::Warning).size(), 0u);
}

}  // namespace
