/*
 * Checks the arrow that guides the player: a marker in the world at the target, and an indicator
 * on the screen that turns towards a target out of view. StartIndication places the marker once,
 * while each frame decides from the camera's viewport whether the indicator is shown and how it is
 * turned. Reading the indicator therefore needs Setup, then StartIndication, then one stepped
 * frame. Its angle is measured on the ground plane, from the player to the target, relative to the
 * camera's heading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "game/player/Player.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

using engine::Vector3;

// A main camera at the origin looking along +z with a square view, the player, and the arrow with
// its screen indicator and world marker (both shown, as authored).
class NavigateArrowTest : public ::testing::Test {
protected:
    // Setup is left to the tests, so that they can first tilt the indicator or switch the camera
    // off.
    NavigateArrowTest() {
        engine::GameObject* cameraObject = scene.GetScene().CreateGameObject("Main Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetAspect(1);
        player = scene.GetScene().CreateGameObject("Player")->AddComponent<Player>();

        navigateArrow = scene.GetScene().CreateGameObject("Arrow")->AddComponent<NavigateArrow>();
        indicator = scene.GetScene().CreateGameObject("Indicator");
        marker = scene.GetScene().CreateGameObject("Marker");
        navigateArrow->uiIndicator.Reset(indicator);
        navigateArrow->arrow.Reset(marker->transform());
        navigateArrow->yOffset = 2;
        target = scene.Point("Target", {0, 0, 10});
    }

    void Indicate(Vector3 at, Vector3 offset = {}) {
        // The target is moved first because StartIndication reads its position to place the
        // marker. The frame that follows updates the indicator.
        target->SetPosition(at);
        navigateArrow->StartIndication(target, offset);
        scene.harness.Step();
    }
    // Inside the view, x and y lie between 0 and 1. z is the depth, negative behind the camera.
    Vector3 Viewport(Vector3 at) const { return camera->WorldToViewportPoint(at); }
    // Where the indicator's picture (pointing up at angle 0) points on the screen.
    Vector3 IndicatorPointing() const { return indicator->GetTransform().Rotation() * Vector3::Up(); }

    TutorialScene scene;
    engine::Camera* camera = nullptr;
    Player* player = nullptr;
    NavigateArrow* navigateArrow = nullptr;
    engine::GameObject* indicator = nullptr;
    engine::GameObject* marker = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(NavigateArrowTest, RegistersItselfAndSetupHidesTheIndicator) {
    NavigateArrow* found = nullptr;
    // The arrow is found before Setup is called, so its registration does not depend on Setup.
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(navigateArrow, found));
    EXPECT_EQ(found, navigateArrow);
    navigateArrow->Setup();
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_EQ(scene.harness.GetLog().Count(engine::LogLevel::Warning, NavigateArrow::kNoMainCamera), 0);
}

TEST_F(NavigateArrowTest, ATargetOnScreenShowsOnlyTheMarkerPlacedOnceAboveIt) {
    navigateArrow->Setup();
    // Hidden here so that the check below proves that starting an indication switches the marker
    // on.
    marker->SetActive(false);
    Indicate({1, 0, 10}, {0.5f, 0, 0});
    EXPECT_TRUE(navigateArrow->IsActive());
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_FALSE(indicator->ActiveSelf());
    // Target, offset and yOffset add up: (1 + 0.5, 0 + 2, 10) = (1.5, 2, 10).
    Vector3 placed = marker->GetTransform().Position();
    EXPECT_NEAR(placed.x, 1.5f, 1e-5f);
    EXPECT_NEAR(placed.y, 2, 1e-5f);
    EXPECT_NEAR(placed.z, 10, 1e-5f);

    // The marker stays where it was put; the indicator follows the target.
    target->SetPosition({-30, 0, -10});
    scene.harness.Step();
    EXPECT_NEAR(marker->GetTransform().Position().x, 1.5f, 1e-5f);
    EXPECT_TRUE(indicator->ActiveSelf());
    target->SetPosition({0, 0, 10});
    scene.harness.Step();
    EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(NavigateArrowTest, TheIndicatorTurnsTowardsTheTargetRelativeToTheCamera) {
    struct Case {
        const char* what;
        Vector3 player;
        float cameraYaw;
        Vector3 target;
        float angle;
    };
    // Right of the heading is negative, left is positive. From the player at (20, 0, -10) the
    // target at (0, 0, -10) lies along -x, to the left, hence 90; from the camera at the origin it
    // would be straight behind, 180. The target at (100, 0, 10) is atan(100 / 10) = 84.289 degrees
    // to the right. Each target lies out of view, as the indicator would otherwise be hidden.
    const Case cases[] = {
        {"to the camera's right", {0, 0, 0}, 0, {10, 0, 0}, -90},
        {"to the camera's left", {0, 0, 0}, 0, {-10, 0, 0}, 90},
        {"straight behind: the zero cross term is positive", {0, 0, 0}, 0, {0, 0, -10}, 180},
        {"far off to the front right", {0, 0, 0}, 0, {100, 0, 10}, -84.28941f},
        {"height is ignored", {0, 0, 0}, 0, {10, 50, 0}, -90},
        {"from the player, not the camera", {20, 0, -10}, 0, {0, 0, -10}, 90},
        {"camera turned to +x: -z is on its right", {0, 0, 0}, 90, {0, 0, -10}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->GetTransform().SetPosition(c.player);
        camera->GetTransform().SetEulerAngles({0, c.cameraYaw, 0});
        navigateArrow->Setup();
        Indicate(c.target);
        ASSERT_TRUE(indicator->ActiveSelf());
        EXPECT_NEAR(navigateArrow->indicatorRotation.z, c.angle, 1e-3f);
        // A positive angle turns the picture anticlockwise: up (0, 1) goes to (-sin, cos).
        float radians = c.angle * engine::Mathf::Deg2Rad;
        Vector3 pointing = IndicatorPointing();
        // For -90 the expected direction is (1, 0), towards the right side of the screen.
        EXPECT_NEAR(pointing.x, -std::sin(radians), 1e-4f);
        EXPECT_NEAR(pointing.y, std::cos(radians), 1e-4f);
    }
}

TEST_F(NavigateArrowTest, TheEditorTiltOfTheIndicatorIsKept) {
    navigateArrow->indicatorRotation = {20, 0, 0};
    navigateArrow->Setup();
    Indicate({10, 0, 0});
    // Only z is overwritten, with the computed -90. The x of 20 set beforehand stays and is
    // applied together with it.
    Vector3 expected = engine::Quaternion::Euler({20, 0, -90}) * Vector3::Up();
    Vector3 pointing = IndicatorPointing();
    EXPECT_NEAR(pointing.x, expected.x, 1e-4f);
    EXPECT_NEAR(pointing.y, expected.y, 1e-4f);
    EXPECT_NEAR(pointing.z, expected.z, 1e-4f);
    EXPECT_FLOAT_EQ(navigateArrow->indicatorRotation.x, 20);
}

TEST_F(NavigateArrowTest, ATargetBehindTheCameraCountsAsOffScreenEvenInsideTheViewRectangle) {
    navigateArrow->Setup();
    // Dividing by a negative depth mirrors the point about the centre, but this close to the axis
    // x and y still fall between 0 and 1. Only z < 0 tells it from a visible point; a check of x
    // and y alone would hide the indicator.
    Vector3 behind{0.5f, 0.5f, -10};
    Vector3 projected = Viewport(behind);
    ASSERT_GT(projected.x, 0);
    ASSERT_LT(projected.x, 1);
    ASSERT_GT(projected.y, 0);
    ASSERT_LT(projected.y, 1);
    ASSERT_LT(projected.z, 0);
    Indicate(behind);
    EXPECT_TRUE(indicator->ActiveSelf());
}

TEST_F(NavigateArrowTest, TheEdgeOfTheViewCountsAsOutside) {
    // An orthographic view of half height 5 on a square screen: x = -5 is exactly the left edge.
    camera->SetOrthographic(true);
    navigateArrow->Setup();
    struct Case {
        Vector3 at;
        bool indicatorShown;
    };
    // The view is 10 units wide and high, so x = -5 maps to 0, x = 5 to 1 and x = -4.9 to 0.01.
    // Only values strictly between 0 and 1 count as on screen.
    for (Case c : {Case{{-5, 0, 10}, true}, Case{{5, 0, 10}, true}, Case{{0, -5, 10}, true},
                   Case{{0, 5, 10}, true}, Case{{-4.9f, 0, 10}, false}, Case{{0, 4.9f, 10}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at);
        Vector3 projected = Viewport(c.at);
        if (c.indicatorShown) {
            // Compared exactly because a projection a hair off the edge would prove nothing about
            // how the edge itself is treated.
            ASSERT_TRUE(projected.x == 0 || projected.x == 1 || projected.y == 0 || projected.y == 1);
        }
        Indicate(c.at);
        EXPECT_EQ(indicator->ActiveSelf(), c.indicatorShown);
    }
}

TEST_F(NavigateArrowTest, StopHidesBothHalvesAndEndsTheFollowing) {
    navigateArrow->Setup();
    Indicate({0, 0, -10});
    ASSERT_TRUE(indicator->ActiveSelf());
    navigateArrow->StopIndication();
    EXPECT_FALSE(navigateArrow->IsActive());
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_FALSE(marker->ActiveSelf());
    // The target is still behind the camera, so an arrow that went on following would show the
    // indicator again in this frame.
    scene.harness.Step();
    EXPECT_FALSE(indicator->ActiveSelf());

    // While idle: both halves hidden, nothing else.
    indicator->SetActive(true);
    marker->SetActive(true);
    navigateArrow->StopIndication();
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(scene.harness.GetLog().Texts(engine::LogLevel::Warning).size(), 0u);
}

TEST_F(NavigateArrowTest, ASecondIndicationMovesTheMarkerAndSwitchesTheTarget) {
    navigateArrow->Setup();
    Indicate({0, 0, 10});
    engine::Transform* second = scene.Point("Second", {0, 0, -20});
    // No stop comes in between: the new target simply replaces the old one. It lies straight
    // behind the camera, hence the 180 below.
    navigateArrow->StartIndication(second, {});
    scene.harness.Step();
    EXPECT_NEAR(marker->GetTransform().Position().z, -20, 1e-5f);
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_NEAR(navigateArrow->indicatorRotation.z, 180, 1e-3f);
}

TEST_F(NavigateArrowTest, MissingTargetOrCameraIsReported) {
    navigateArrow->StartIndication(nullptr, {});
    EXPECT_FALSE(navigateArrow->IsActive());
    EXPECT_EQ(scene.harness.GetLog().Count(engine::LogLevel::Warning, NavigateArrow::kNoTarget), 1);

    // The camera has to be off before Setup, which looks for the main camera and warns when it
    // finds none.
    camera->SetEnabled(false);
    navigateArrow->Setup();
    EXPECT_EQ(scene.harness.GetLog().Count(engine::LogLevel::Warning, NavigateArrow::kNoMainCamera), 1);
    // Without a camera the indication still places the marker and shows no indicator.
    Indicate({0, 0, -10});
    // With a camera, a target at this place would show the indicator, as in the tests above.
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_FALSE(indicator->ActiveSelf());
}

}  // namespace
}  // namespace magicshop::tutorials_test
