/*
 * Checks how CameraController hands the view from a player camera to a target camera and back, and
 * how VirtualCameraNegativePlaneSetter gives a lens its near plane. The CameraFocus fixture builds
 * a new rig for each test and moves time by hand through SceneHarness, so a duration becomes a
 * count of frames. A call on the controller changes the cameras' enabled flags at once, while the
 * brain's choice is checked after a step. Controllers are looked up through the shared MC
 * instance, which the fixture therefore drops before and after each test.
 */
#include <gtest/gtest.h>

#include "core/registry/MC.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/CameraController.h"
#include "game/bootstrap/VirtualCameraNegativePlaneSetter.h"

using namespace engine;
using namespace magicshop;

namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary, so that waits end on a known frame

// The shop's camera rig: a main camera, the brain, a player camera following the player and a
// target camera, under a CameraController.
class CameraFocus : public ::testing::Test {
protected:
    CameraFocus() {
        // Comes before anything is created, so that a controller registered by an earlier test
        // cannot be found in this one.
        MC::RemoveInstance();
        brain = h.GetScene().AddSystem<CameraBrain>();
        GameObject* main = h.GetScene().CreateGameObject("Main Camera");
        main->SetTag(Camera::kMainCameraTag);
        camera = main->AddComponent<Camera>();
        player = h.GetScene().CreateGameObject("Player");
        building = h.GetScene().CreateGameObject("Building");
        building->GetTransform().SetPosition({20, 0, 0});
        customer = h.GetScene().CreateGameObject("Customer");
        customer->GetTransform().SetPosition({-20, 0, 0});

        playerCamera = h.GetScene().CreateGameObject("PlayerCamera")->AddComponent<VirtualCamera>();
        playerCamera->SetFollow(player->transform());
        targetCamera = h.GetScene().CreateGameObject("TargetCamera")->AddComponent<VirtualCamera>();
        // ShowsPlayer() wants exactly one camera enabled, so the rig has to begin with the target
        // camera off.
        targetCamera->SetEnabled(false);
        controller = h.GetScene().CreateGameObject("CameraController")->AddComponent<CameraController>();
        // AddComponent has already returned, so the references are filled in afterwards, but still
        // ahead of the first step, in which the scene starts.
        controller->playerCamera.Reset(playerCamera);
        controller->targetCamera.Reset(targetCamera);
        // The starting frame is used up here, so the frame counts in the tests run from their own
        // calls.
        h.Step();
    }
    // The body runs before the member h is destroyed, so the registry instance goes first and the
    // scene is torn down after it.
    ~CameraFocus() override { MC::RemoveInstance(); }

    // Both flags are read, so with two cameras on, or none, this and ShowsTarget() are both false.
    bool ShowsPlayer() const { return playerCamera->Enabled() && !targetCamera->Enabled(); }
    bool ShowsTarget() const { return targetCamera->Enabled() && !playerCamera->Enabled(); }

    SceneHarness h{kFrame};
    CameraBrain* brain;
    Camera* camera;
    GameObject* player;
    GameObject* building;
    GameObject* customer;
    VirtualCamera* playerCamera;
    VirtualCamera* targetCamera;
    CameraController* controller;
};

}  // namespace

TEST_F(CameraFocus, RegistersItselfReplacingAnEarlierOne) {
    CameraController* found = nullptr;
    EXPECT_TRUE(MC::Instance()->GetSingleComponent(controller, found));
    EXPECT_EQ(found, controller);
    CameraController* second = h.GetScene().CreateGameObject("Second")->AddComponent<CameraController>();
    // The first argument is still the earlier controller, yet the answer is now the second: the
    // latest registration decides, not the caller.
    EXPECT_TRUE(MC::Instance()->GetSingleComponent(controller, found));
    EXPECT_EQ(found, second);
    // Losing its place in the registry does not take the earlier controller's cameras from it.
    EXPECT_EQ(controller->PlayerCamera(), playerCamera);
    EXPECT_EQ(controller->TargetCamera(), targetCamera);
}

TEST_F(CameraFocus, EnableCameraSwitchesExactlyOne) {
    controller->EnableCamera(CameraController::CameraType::Target);
    EXPECT_TRUE(ShowsTarget());
    // A repeated call must leave things as they are; a toggle would fail here.
    controller->EnableCamera(CameraController::CameraType::Target);
    EXPECT_TRUE(ShowsTarget());
    controller->EnableCamera(CameraController::CameraType::Player);
    EXPECT_TRUE(ShowsPlayer());
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), playerCamera);
}

TEST_F(CameraFocus, SetTargetMakesTheTargetCameraFollowAndLookAtIt) {
    controller->SetTarget(building->transform());
    EXPECT_EQ(targetCamera->Follow(), building->transform());
    EXPECT_EQ(targetCamera->LookAt(), building->transform());
    EXPECT_EQ(playerCamera->Follow(), player->transform());
}

TEST_F(CameraFocus, FocusShowsTheTargetForTheDurationThenThePlayer) {
    controller->FocusCamera(building->transform(), 1.0f, false);
    EXPECT_TRUE(controller->isFocusing);
    EXPECT_TRUE(ShowsTarget());
    EXPECT_EQ(targetCamera->Follow(), building->transform());
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), targetCamera);
    EXPECT_TRUE(brain->IsBlending());  // the real camera moves over smoothly
    // One second is 64 frames. With the step above this makes 63 / 64 = 0.984 s, and the next step
    // reaches exactly 1.0.
    h.StepFrames(62);                  // 63 frames: just short of a second
    EXPECT_TRUE(controller->isFocusing);
    EXPECT_TRUE(ShowsTarget());
    h.Step();  // one second after the call
    EXPECT_FALSE(controller->isFocusing);
    EXPECT_TRUE(ShowsPlayer());
    EXPECT_EQ(brain->ActiveVirtualCamera(), playerCamera);
}

TEST_F(CameraFocus, UnforcedFocusDuringAFocusIsIgnored) {
    controller->FocusCamera(building->transform(), 1.0f, false);
    h.StepFrames(32);  // half a second in
    // The refused call is dropped, not queued: the focus ends after 32 + 31 + 1 = 64 frames and
    // the player is shown, with no trace of the 5 seconds.
    controller->FocusCamera(customer->transform(), 5.0f, false);
    EXPECT_EQ(targetCamera->Follow(), building->transform());  // no retarget
    h.StepFrames(31);
    EXPECT_TRUE(controller->isFocusing);
    h.Step();  // the first focus's second is up
    EXPECT_FALSE(controller->isFocusing);
    EXPECT_TRUE(ShowsPlayer());
}

TEST_F(CameraFocus, ForcedFocusRetargetsAndRestartsTheDuration) {
    controller->FocusCamera(building->transform(), 1.0f, false);
    h.StepFrames(32);
    // The forced call comes at frame 32, so the new end is frame 96. The wait of the first focus
    // must be given up, or it would switch back at frame 64, which the next 32 steps reach.
    controller->FocusCamera(customer->transform(), 1.0f, true);
    EXPECT_EQ(targetCamera->Follow(), customer->transform());
    EXPECT_EQ(targetCamera->LookAt(), customer->transform());
    h.StepFrames(32);  // past the first focus's end: still showing the customer
    EXPECT_TRUE(controller->isFocusing);
    EXPECT_TRUE(ShowsTarget());
    h.StepFrames(31);
    EXPECT_TRUE(controller->isFocusing);
    h.Step();  // a second after the forced call
    EXPECT_FALSE(controller->isFocusing);
    EXPECT_TRUE(ShowsPlayer());
    // Once idle again, an unforced focus is taken.
    controller->FocusCamera(building->transform(), 1.0f, false);
    EXPECT_EQ(targetCamera->Follow(), building->transform());
}

TEST_F(CameraFocus, ZeroDurationSwitchesBackOnTheNextFrame) {
    controller->FocusCamera(building->transform(), 0.0f, false);
    EXPECT_TRUE(ShowsTarget());
    EXPECT_TRUE(controller->isFocusing);
    // A zero duration still lasts until the next step; the focus does not end inside the call
    // itself.
    h.Step();
    EXPECT_TRUE(ShowsPlayer());
    EXPECT_FALSE(controller->isFocusing);
}

TEST_F(CameraFocus, MissingTargetOrCamerasAreReported) {
    // The force flag does not get past a null target: the call warns and leaves both the focus
    // state and the cameras untouched.
    controller->FocusCamera(nullptr, 1.0f, true);
    EXPECT_EQ(h.GetLog().Count(LogLevel::Warning, "CameraController.FocusCamera: the target is missing"), 1);
    EXPECT_FALSE(controller->isFocusing);
    EXPECT_TRUE(ShowsPlayer());

    controller->targetCamera.Reset();
    controller->SetTarget(building->transform());
    controller->EnableCamera(CameraController::CameraType::Player);
    // SetTarget and EnableCamera each warn once, which makes two. EnableCamera still switches the
    // camera it does have.
    EXPECT_EQ(h.GetLog().Count(LogLevel::Warning, "CameraController has no target camera"), 2);
    EXPECT_TRUE(playerCamera->Enabled());
    // Here the reference is not reset; its object is destroyed, and that has to count as missing
    // too. The fixture's playerCamera pointer must not be used after this line.
    h.GetScene().DestroyImmediate(playerCamera->gameObject());
    controller->EnableCamera(CameraController::CameraType::Target);
    EXPECT_EQ(h.GetLog().Count(LogLevel::Warning, "CameraController has no player camera"), 1);
}

TEST_F(CameraFocus, TargetCameraOnAnInactiveObjectIsWokenWhenEnabled) {
    // Leaves the component's own flag on while its object is inactive. Looking at that flag alone,
    // EnableCamera would find nothing to do, so it has to wake the object as well.
    targetCamera->GetGameObject().SetActive(false);
    targetCamera->SetEnabled(true);
    controller->EnableCamera(CameraController::CameraType::Target);
    EXPECT_TRUE(targetCamera->IsActiveAndEnabled());
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), targetCamera);
}

TEST_F(CameraFocus, DestroyedControllerStopsItsFocus) {
    controller->FocusCamera(building->transform(), 1.0f, false);
    h.GetScene().Destroy(controller->gameObject());
    // 70 / 64 is about 1.09 s, past the point where the focus would have ended.
    h.StepFrames(70);
    EXPECT_TRUE(ShowsTarget());  // nobody is left to switch back
}

TEST(NegativePlaneSetter, GivesTheLensItsNearPlaneWhenTheSceneStarts) {
    SceneHarness h(kFrame);
    h.GetScene().AddSystem<CameraBrain>();
    GameObject* main = h.GetScene().CreateGameObject("Main Camera");
    main->SetTag(Camera::kMainCameraTag);
    Camera* camera = main->AddComponent<Camera>();
    VirtualCamera* vc = h.GetScene().CreateGameObject("PlayerCamera")->AddComponent<VirtualCamera>();
    auto* setter = h.GetScene().CreateGameObject("Setter")->AddComponent<VirtualCameraNegativePlaneSetter>();
    setter->camera.Reset(vc);
    setter->value = -15;
    EXPECT_FLOAT_EQ(vc->Lens().nearClipPlane, 0.3f);  // not before the scene starts
    h.Step();
    EXPECT_FLOAT_EQ(vc->Lens().nearClipPlane, -15);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), -15);  // and the real camera takes it over

    // This setter is added after the scene has started, so it takes another step before it
    // reports. The first one has a camera, so the single warning is this one's.
    auto* lonely = h.GetScene().CreateGameObject("Lonely")->AddComponent<VirtualCameraNegativePlaneSetter>();
    (void)lonely;
    h.Step();
    EXPECT_EQ(h.GetLog().Count(LogLevel::Warning, "VirtualCameraNegativePlaneSetter has no camera"), 1);
}
