/*
 * Checks how a camera maps between world, viewport and screen space, and which camera counts as
 * the main one. The shared fixture gives its camera a 90 degree view and aspect 1, so expected
 * values can be worked out by hand. Projection is first pinned to known points; rays, inverse
 * points and matrices are then compared with that same projection. Screen size is static state, so
 * the fixture resets it before and after each of its tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Screen.h"

using namespace engine;

namespace {

constexpr float kProjectionTolerance = 1e-4f;

void ExpectNearPoint(Vector3 actual, Vector3 expected, float tolerance = kProjectionTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

class CameraProjection : public ::testing::Test {
protected:
    CameraProjection() {
        Screen::Reset();
        object = h.GetScene().CreateGameObject("Camera");
        camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(90);
        camera->SetAspect(1);
    }
    ~CameraProjection() override { Screen::Reset(); }

    SceneHarness h;
    GameObject* object;
    Camera* camera;
};

}  // namespace

// Viewport x and y run from 0 to 1 across the picture and z is the depth along the view axis. For
// world (5, 5, 10) the half extent is 10 * tan(45) = 10, so x = y = (5 / 10 + 1) / 2 = 0.75.
TEST_F(CameraProjection, KnownPointsLandWhereExpected) {
    struct Case {
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        float aspect;
        Vector3 world;
        Vector3 viewport;
    };
    // Distance from (0, 10, -10) to the origin, about 14.14. The origin lies on the pitched
    // camera's axis, so its depth is the full distance.
    const float d = std::sqrt(200.0f);
    const Case cases[] = {
        // Looking along +z from the origin with a 90 degree view: at depth 10 the view spans -10..10.
        {{0, 0, 0}, {0, 0, 0}, 1, {0, 0, 10}, {0.5f, 0.5f, 10}},
        {{0, 0, 0}, {0, 0, 0}, 1, {10, 0, 10}, {1, 0.5f, 10}},
        {{0, 0, 0}, {0, 0, 0}, 1, {5, 5, 10}, {0.75f, 0.75f, 10}},
        {{0, 0, 0}, {0, 0, 0}, 1, {-5, -10, 10}, {0.25f, 0, 10}},
        // A wider view: x spans twice the height.
        {{0, 0, 0}, {0, 0, 0}, 2, {10, 0, 10}, {0.75f, 0.5f, 10}},
        // Moved: the camera's own position is the origin of the view.
        {{3, 4, 5}, {0, 0, 0}, 1, {3, 4, 15}, {0.5f, 0.5f, 10}},
        // Yawed 90 degrees the camera looks along +x and its right is -z.
        {{0, 0, 0}, {0, 90, 0}, 1, {10, 0, 0}, {0.5f, 0.5f, 10}},
        {{0, 0, 0}, {0, 90, 0}, 1, {10, 0, -10}, {1, 0.5f, 10}},
        // Pitched down 45 degrees from above and behind, at the origin it looks at.
        {{0, 10, -10}, {45, 0, 0}, 1, {0, 0, 0}, {0.5f, 0.5f, d}},
    };
    for (const Case& c : cases) {
        object->GetTransform().SetPosition(c.cameraPosition);
        object->GetTransform().SetEulerAngles(c.cameraEuler);
        camera->SetAspect(c.aspect);
        ExpectNearPoint(camera->WorldToViewportPoint(c.world), c.viewport);
    }
}

// Depth is signed, so a point 5 units behind the camera reads -5 and can be told from one in
// front. At depth 0 a perspective divide would have a zero divisor, so there x and y are only
// required to be finite.
TEST_F(CameraProjection, PointsBehindTheCameraHaveNegativeDepth) {
    Vector3 v = camera->WorldToViewportPoint({0, 0, -5});
    EXPECT_NEAR(v.z, -5, kProjectionTolerance);
    // A point in the camera's own plane stays finite.
    Vector3 plane = camera->WorldToViewportPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(plane.x) && std::isfinite(plane.y));
    EXPECT_NEAR(plane.z, 0, kProjectionTolerance);
}

// Screen points are viewport points scaled by the size in pixels: (5, 10, 10) is the corner at
// viewport (1, 1), hence (1000, 2000), with the depth left in world units.
TEST_F(CameraProjection, ScreenPointsUseTheScreenSizeAndItsAspect) {
    Screen::SetSize(1000, 2000);
    camera->SetAspect(0);  // back to the screen's: 0.5
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    // At depth 10 the view spans -10..10 in height and -5..5 in width.
    ExpectNearPoint(camera->WorldToScreenPoint({5, 10, 10}), {1000, 2000, 10}, 1e-2f);
    ExpectNearPoint(camera->WorldToScreenPoint({0, 0, 10}), {500, 1000, 10}, 1e-2f);
}

// Size 5 is half the view's height and, with aspect 1, half its width, so x = 5 lands on the right
// edge at depth 3 and at depth 300 alike. The last point is behind the camera but beyond the near
// plane at -10, and keeps its depth of -4.
TEST_F(CameraProjection, OrthographicViewIgnoresDepth) {
    camera->SetOrthographic(true);
    LensSettings lens = camera->Lens();
    lens.orthographicSize = 5;
    lens.nearClipPlane = -10;  // allowed for an orthographic lens
    camera->SetLens(lens);
    ExpectNearPoint(camera->WorldToViewportPoint({5, 0, 3}), {1, 0.5f, 3});
    ExpectNearPoint(camera->WorldToViewportPoint({5, -5, 300}), {1, 0, 300});
    ExpectNearPoint(camera->WorldToViewportPoint({0, 0, -4}), {0.5f, 0.5f, -4});
}

TEST_F(CameraProjection, RaysAndViewportPointsInvertTheProjection) {
    object->GetTransform().SetPosition({2, 8, -6});
    object->GetTransform().SetEulerAngles({40, 30, 0});
    camera->SetAspect(0.6f);
    const Vector2 viewports[] = {{0.5f, 0.5f}, {0.1f, 0.9f}, {0.8f, 0.25f}, {0, 0}, {1, 1}};
    for (Vector2 v : viewports) {
        Ray ray = camera->ViewportPointToRay(v);
        EXPECT_NEAR(ray.direction.Magnitude(), 1, kProjectionTolerance);
        // 25 is a distance along the ray, not a depth. Any point on the ray must project to the
        // same x and y, so z is not compared.
        Vector3 back = camera->WorldToViewportPoint(ray.GetPoint(25));
        EXPECT_NEAR(back.x, v.x, kProjectionTolerance);
        EXPECT_NEAR(back.y, v.y, kProjectionTolerance);
        // The ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToViewportPoint(ray.origin).z, camera->NearClipPlane(), kProjectionTolerance);

        Vector3 world = camera->ViewportToWorldPoint({v.x, v.y, 12});
        ExpectNearPoint(camera->WorldToViewportPoint(world), {v.x, v.y, 12}, 1e-3f);
    }
    // The centre ray runs along the forward axis.
    ExpectNearPoint(camera->ViewportPointToRay({0.5f, 0.5f}).direction, camera->Forward());
}

TEST_F(CameraProjection, MatricesAgreeWithTheProjection) {
    object->GetTransform().SetPosition({1, 5, -3});
    object->GetTransform().SetEulerAngles({20, 70, 0});
    std::array<float, 16> view = camera->ViewMatrix(), projection = camera->ProjectionMatrix();
    // Computes m * v for matrices stored column by column, with element (row, col) at col * 4 +
    // row. The calls below are nested so that the view matrix acts first and the projection
    // second.
    auto multiply = [](const std::array<float, 16>& m, std::array<float, 4> v) {
        std::array<float, 4> out{};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) out[row] += m[col * 4 + row] * v[col];  // column-major
        return out;
    };
    Vector3 world{4, 2, 6};
    auto clip = multiply(projection, multiply(view, {world.x, world.y, world.z, 1}));
    Vector3 expected = camera->WorldToViewportPoint(world);
    // Dividing by the fourth component gives coordinates from -1 to 1, and (v + 1) / 2 brings them
    // to the viewport's 0 to 1, so 0 becomes 0.5, the centre.
    EXPECT_NEAR((clip[0] / clip[3] + 1) / 2, expected.x, kProjectionTolerance);
    EXPECT_NEAR((clip[1] / clip[3] + 1) / 2, expected.y, kProjectionTolerance);
    // Depth runs from -1 on the near plane to 1 on the far plane.
    Vector3 onNear = camera->ViewportToWorldPoint({0.3f, 0.6f, camera->NearClipPlane()});
    Vector3 onFar = camera->ViewportToWorldPoint({0.3f, 0.6f, camera->FarClipPlane()});
    auto nearClip = multiply(projection, multiply(view, {onNear.x, onNear.y, onNear.z, 1}));
    auto farClip = multiply(projection, multiply(view, {onFar.x, onFar.y, onFar.z, 1}));
    EXPECT_NEAR(nearClip[2] / nearClip[3], -1, 1e-3f);
    EXPECT_NEAR(farClip[2] / farClip[3], 1, 1e-3f);
}

TEST_F(CameraProjection, ForwardAndYawFollowTheTransform) {
    object->GetTransform().SetEulerAngles({35, 45, 0});
    EXPECT_NEAR(camera->Yaw(), 45, 1e-3f);
    Vector3 f = camera->Forward();
    EXPECT_GT(f.x, 0);
    EXPECT_LT(f.y, 0);  // pitched down
    EXPECT_NEAR(f.x, f.z, kProjectionTolerance);
    object->GetTransform().SetEulerAngles({0, -90, 0});
    // Yaw is reported as a positive angle here, so -90 comes back as 270.
    EXPECT_NEAR(camera->Yaw(), 270, 1e-3f);
}

// Main is asked again after each change and must follow the present state: the untagged camera is
// passed over even when it is the only one, and disabling or destroying a tagged camera takes it
// out at once.
TEST(CameraMain, IsTheFirstEnabledCameraTaggedMain) {
    SceneHarness h;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = h.GetScene().CreateGameObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* a = h.GetScene().CreateGameObject("A");
    a->SetTag(Camera::kMainCameraTag);
    Camera* first = a->AddComponent<Camera>();
    GameObject* b = h.GetScene().CreateGameObject("B");
    b->SetTag(Camera::kMainCameraTag);
    Camera* second = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    h.GetScene().DestroyImmediate(b);
    EXPECT_EQ(Camera::Main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_NE(Camera::Main(), untagged);
}
