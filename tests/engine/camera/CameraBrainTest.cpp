#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

// A main camera, a brain, and virtual cameras placed at fixed points (no targets), stepped at
// 50 frames per second so that one second is 50 frames.
class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() {
        brain = h.GetScene().AddSystem<CameraBrain>();
        GameObject* o = h.GetScene().CreateGameObject("Main Camera");
        o->SetTag(Camera::kMainCameraTag);
        camera = o->AddComponent<Camera>();
    }

    VirtualCamera* MakeVirtualCamera(const char* name, Vector3 position, bool enabled = true) {
        GameObject* o = h.GetScene().CreateGameObject(name);
        o->GetTransform().SetPosition(position);
        VirtualCamera* vc = o->AddComponent<VirtualCamera>();
        vc->SetEnabled(enabled);
        return vc;
    }
    Vector3 CameraPosition() const { return camera->GetTransform().Position(); }

    SceneHarness h{0.02f};
    CameraBrain* brain;
    Camera* camera;
};

}  // namespace

TEST(CameraBrainCurve, EasesInAndOut) {
    struct Case {
        float t, expected;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f},
                          {1, 1},  {2, 1}};
    for (const Case& c : cases) EXPECT_NEAR(CameraBrain::EaseInOut(c.t), c.expected, 1e-6f) << c.t;
    // Flat at both ends: slower than linear at the start, faster in the middle.
    EXPECT_LT(CameraBrain::EaseInOut(0.1f), 0.1f);
    EXPECT_GT(CameraBrain::EaseInOut(0.6f) - CameraBrain::EaseInOut(0.4f), 0.2f);
}

TEST_F(CameraBrainTest, FirstLiveCameraIsACut) {
    VirtualCamera* a = MakeVirtualCamera("A", {0, 10, -10});
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {0, 10, -10});
}

TEST_F(CameraBrainTest, SwitchBlendsOverOneSecondWithEaseInOut) {
    VirtualCamera* a = MakeVirtualCamera("A", {0, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", {100, 0, 0}, false);
    b->GetTransform().SetEulerAngles({0, 90, 0});
    b->Lens().fieldOfView = 40;
    h.Step();
    ASSERT_EQ(brain->ActiveVirtualCamera(), a);

    a->SetEnabled(false);
    b->SetEnabled(true);
    h.Step();  // the frame of the change: still where A was
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(CameraPosition(), {0, 0, 0});

    h.StepFrames(12);  // 0.24 s: close to a quarter, 0.1475 of the way at 0.24
    EXPECT_NEAR(CameraPosition().x, 100 * CameraBrain::EaseInOut(0.24f), 0.05f);
    h.StepFrames(13);  // 0.5 s: exactly half way, in position, heading and lens
    EXPECT_NEAR(CameraPosition().x, 50, 0.05f);
    EXPECT_NEAR(camera->GetTransform().EulerAngles().y, 45, 0.1f);
    EXPECT_NEAR(camera->FieldOfView(), 50, 0.05f);
    EXPECT_NEAR(brain->BlendFraction(), 0.5f, 1e-4f);

    h.StepFrames(24);  // 0.98 s: almost there, and slow at the end
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(CameraPosition().x, 99.8f);
    EXPECT_LT(CameraPosition().x, 100);
    h.Step();  // 1 s
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {100, 0, 0});
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
}

TEST_F(CameraBrainTest, SwitchMidBlendStartsFromTheInBetweenPlacement) {
    VirtualCamera* a = MakeVirtualCamera("A", {0, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", {100, 0, 0}, false);
    h.Step();
    a->SetEnabled(false);
    b->SetEnabled(true);
    h.StepFrames(26);  // half way: x = 50
    ASSERT_NEAR(CameraPosition().x, 50, 0.05f);

    // Back to A before B is reached: no jump, then a full second from the switch.
    b->SetEnabled(false);
    a->SetEnabled(true);
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_NEAR(CameraPosition().x, 50, 0.05f);
    h.StepFrames(25);
    EXPECT_NEAR(CameraPosition().x, 25, 0.05f);
    h.StepFrames(25);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {0, 0, 0});
}

TEST_F(CameraBrainTest, BlendFollowsAMovingSourceAndTarget) {
    GameObject* player = h.GetScene().CreateGameObject("Player");
    GameObject* shop = h.GetScene().CreateGameObject("Shop");
    shop->GetTransform().SetPosition({40, 0, 0});
    VirtualCamera* follow = MakeVirtualCamera("Follow", {});
    follow->SetFollow(player->transform());
    follow->SetFollowOffset({0, 10, -10});
    VirtualCamera* focus = MakeVirtualCamera("Focus", {}, false);
    focus->SetFollow(shop->transform());
    focus->SetLookAt(shop->transform());
    focus->SetFollowOffset({0, 10, -10});
    h.Step();
    ExpectNear(CameraPosition(), {0, 10, -10});

    follow->SetEnabled(false);
    focus->SetEnabled(true);
    h.StepFrames(26);
    // The player walked off meanwhile: the blend starts from where its camera is now.
    player->GetTransform().SetPosition({0, 0, 20});
    h.Step();  // 0.52 s
    float w = CameraBrain::EaseInOut(0.52f);
    ExpectNear(CameraPosition(), Vector3::LerpUnclamped({0, 10, 10}, {40, 10, -10}, w), 0.05f);
    h.StepFrames(24);
    // Arrived, looking down at the shop from the offset.
    ExpectNear(CameraPosition(), {40, 10, -10});
    ExpectNear(camera->Forward(), Vector3(0, -1, 1).Normalized());
    EXPECT_EQ(focus->GetTransform().Position(), Vector3(40, 10, -10));  // the virtual camera moved too
}

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheLatestActivated) {
    VirtualCamera* a = MakeVirtualCamera("A", {1, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", {2, 0, 0});
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);  // equal priority, B activated later
    a->SetPriority(20);
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    a->SetPriority(10);
    a->SetEnabled(false);
    a->SetEnabled(true);  // re-activated: now the latest
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    a->GetGameObject().SetActive(false);  // an inactive object's camera is not active
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(CameraBrainTest, ZeroBlendTimeCuts) {
    brain->SetDefaultBlendTime(0);
    VirtualCamera* a = MakeVirtualCamera("A", {0, 0, 0});
    VirtualCamera* b = MakeVirtualCamera("B", {10, 0, 0}, false);
    h.Step();
    a->SetEnabled(false);
    b->SetEnabled(true);
    h.Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {10, 0, 0});
}

TEST_F(CameraBrainTest, NoActiveCameraLeavesTheCameraWhereItIs) {
    VirtualCamera* a = MakeVirtualCamera("A", {5, 5, 5});
    h.Step();
    a->SetEnabled(false);
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(CameraPosition(), {5, 5, 5});
    // A camera destroyed while live: the next one blends in from where the camera was left.
    a->SetEnabled(true);
    VirtualCamera* b = MakeVirtualCamera("B", {15, 5, 5}, false);
    h.Step();
    h.GetScene().DestroyImmediate(a->gameObject());
    b->SetEnabled(true);
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    h.StepFrames(25);
    EXPECT_NEAR(CameraPosition().x, 10, 0.05f);
}

TEST_F(CameraBrainTest, LensNearPlaneReachesTheMainCamera) {
    VirtualCamera* a = MakeVirtualCamera("A", {});
    a->Lens().nearClipPlane = -20;
    h.Step();
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), -20);
}

TEST(CameraBrainSetup, FindsVirtualCamerasEnabledBeforeItWasAdded) {
    SceneHarness h(0.02f);
    GameObject* o = h.GetScene().CreateGameObject("Main Camera");
    o->SetTag(Camera::kMainCameraTag);
    Camera* camera = o->AddComponent<Camera>();
    GameObject* v = h.GetScene().CreateGameObject("V");
    v->GetTransform().SetPosition({3, 2, 1});
    VirtualCamera* vc = v->AddComponent<VirtualCamera>();
    CameraBrain* brain = h.GetScene().AddSystem<CameraBrain>();
    h.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), vc);
    EXPECT_EQ(camera->GetTransform().Position(), Vector3(3, 2, 1));
    // An explicit output camera need not be tagged.
    Camera* other = h.GetScene().CreateGameObject("Other")->AddComponent<Camera>();
    brain->SetOutputCamera(other);
    v->GetTransform().SetPosition({7, 7, 7});
    h.Step();
    EXPECT_EQ(other->GetTransform().Position(), Vector3(7, 7, 7));
    EXPECT_EQ(camera->GetTransform().Position(), Vector3(3, 2, 1));
}

TEST(VirtualCameraPose, FollowsWithOffsetAndLooksAtItsTarget) {
    SceneHarness h;
    GameObject* target = h.GetScene().CreateGameObject("Target");
    target->GetTransform().SetPosition({5, 0, 5});
    GameObject* o = h.GetScene().CreateGameObject("V");
    o->GetTransform().SetPosition({1, 2, 3});
    o->GetTransform().SetEulerAngles({10, 20, 0});
    VirtualCamera* vc = o->AddComponent<VirtualCamera>();

    // No targets: its own placement.
    CameraPose alone = vc->ComputePose();
    EXPECT_EQ(alone.position, Vector3(1, 2, 3));
    EXPECT_NEAR(Quaternion::Angle(alone.rotation, Quaternion::Euler(10, 20, 0)), 0, 0.01f);

    // Look-at only: stays, turns.
    vc->SetLookAt(target->transform());
    CameraPose looking = vc->ComputePose();
    EXPECT_EQ(looking.position, Vector3(1, 2, 3));
    ExpectNear(looking.rotation * Vector3::Forward(), Vector3(4, -2, 2).Normalized());

    // Follow with an offset in world axes, however the target is turned.
    target->GetTransform().SetEulerAngles({0, 90, 0});
    vc->SetFollow(target->transform());
    vc->SetFollowOffset({0, 8, -6});
    vc->SetLookAt(nullptr);
    EXPECT_EQ(vc->ComputePose().position, Vector3(5, 8, -1));

    // A destroyed target is no target.
    h.GetScene().DestroyImmediate(target);
    EXPECT_EQ(vc->ComputePose().position, Vector3(1, 2, 3));
    EXPECT_EQ(vc->Follow(), nullptr);
}
