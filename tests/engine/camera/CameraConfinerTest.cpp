#include <gtest/gtest.h>

#include <optional>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraConfiner.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

// The shop's room and its follow camera: 12 wide, 18.5 deep, looked at from 11.5 up and 9.6
// behind the player, pitched 50 degrees down.
const Vector2 kRoomMin{-6, -7};
const Vector2 kRoomMax{6, 11.5f};
const Vector3 kFollowOffset{0, 11.5f, -9.6f};

std::optional<Vector3> OnFloor(const Ray& ray) {
    if (ray.direction.y >= 0) return std::nullopt;
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
}

class CameraConfinerTest : public ::testing::Test {
protected:
    CameraConfinerTest() {
        GameObject* o = h.GetScene().CreateGameObject("Camera");
        camera = o->AddComponent<Camera>();
        confiner = o->AddComponent<CameraConfiner>();
        confiner->areaMin = kRoomMin;
        confiner->areaMax = kRoomMax;
    }

    // The confined view of a camera following `target`, set on a real camera to be looked through.
    void Follow(Vector3 target, float aspect) {
        CameraPose pose{target + kFollowOffset, Quaternion::Euler(50, 0, 0), {}};
        pose.lens.fieldOfView = 50;
        pose = confiner->Confine(pose, aspect, target);
        camera->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        camera->SetLens(pose.lens);
        camera->SetAspect(aspect);
    }

    SceneHarness h{0.02f};
    Camera* camera;
    CameraConfiner* confiner;
};

}  // namespace

// Wherever the player stands it stays inside the part of the picture the confiner keeps it in
// (clear of the edges and of a banner at the bottom). In the middle of the room, where both can
// hold, the bottom of the view falls on the floor (no empty space in front of the front wall) and
// the sides stay within the side walls; at a wall the player wins.
TEST_F(CameraConfinerTest, TheViewStaysInTheRoomAndKeepsTheTargetOnScreen) {
    struct Case {
        const char* where;
        Vector3 target;
        bool inTheMiddle;
    };
    const Case cases[] = {{"middle", {0, 0, 0}, true},           {"middle, further back", {0, 0, 3}, true},
                          {"towards the front", {0, 0, -3.5f}, true},   {"towards the side", {2.5f, 0, 0}, true},
                          {"front wall", {0, 0, -6.6f}, false},    {"front left corner", {-5.2f, 0, -6.6f}, false},
                          {"left wall", {-5.2f, 0, 1}, false},     {"back right corner", {5.2f, 0, 10.8f}, false}};
    const float eps = 1e-3f;
    for (float aspect : {540.0f / 960.0f, 960.0f / 540.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + (aspect < 1 ? " portrait" : " landscape"));
            Follow(c.target, aspect);
            Vector3 seen = camera->WorldToViewportPoint(c.target);
            EXPECT_GT(seen.z, 0);
            EXPECT_GE(seen.x, 0.5f - 0.5f * confiner->keepInViewFraction.x - eps);
            EXPECT_LE(seen.x, 0.5f + 0.5f * confiner->keepInViewFraction.x + eps);
            EXPECT_GE(seen.y, 0.5f - 0.5f * confiner->keepInViewFraction.y - eps) << "down where a banner is";
            EXPECT_LE(seen.y, 0.5f + 0.5f * confiner->keepInViewTop + eps);
            if (!c.inTheMiddle) continue;
            for (float x : {0.0f, 0.5f, 1.0f}) {
                std::optional<Vector3> bottom = OnFloor(camera->ViewportPointToRay({x, 0}));
                ASSERT_TRUE(bottom.has_value());
                EXPECT_GE(bottom->z, kRoomMin.y - eps) << "the bottom row beyond the front wall";
            }
            std::optional<Vector3> left = OnFloor(camera->ViewportPointToRay({0, 0.75f}));
            std::optional<Vector3> right = OnFloor(camera->ViewportPointToRay({1, 0.75f}));
            ASSERT_TRUE(left && right);
            if (right->x - left->x <= kRoomMax.x - kRoomMin.x) {
                EXPECT_GE(left->x, kRoomMin.x - eps) << "the view past the left wall";
                EXPECT_LE(right->x, kRoomMax.x + eps) << "the view past the right wall";
            }
        }
    }
}

// A room narrower than the view is centred, a wide screen brings the camera in towards the floor,
// and a camera that looks level (no floor in view) is left alone.
TEST_F(CameraConfinerTest, NarrowRoomsAreCentredAndLevelViewsLeftAlone) {
    confiner->areaMin = {-2, -20};
    confiner->areaMax = {2, 20};
    Follow({1.5f, 0, 0}, 2.0f);
    std::optional<Vector3> left = OnFloor(camera->ViewportPointToRay({0, 0.75f}));
    std::optional<Vector3> right = OnFloor(camera->ViewportPointToRay({1, 0.75f}));
    ASSERT_TRUE(left && right);
    EXPECT_NEAR((left->x + right->x) / 2, 0.0f, 0.05f) << "not centred on the room";
    Vector3 unconfined = Vector3{1.5f, 0, 0} + kFollowOffset;
    float closer = (Vector3{1.5f, 0, 0} - camera->GetTransform().Position()).Magnitude();
    EXPECT_LT(closer, (Vector3{1.5f, 0, 0} - unconfined).Magnitude() - 1) << "the camera did not come in";

    CameraPose level{{0, 2, -30}, Quaternion::Identity(), {}};
    CameraPose same = confiner->Confine(level, 1.5f, Vector3{0, 0, 0});
    EXPECT_EQ(same.position, level.position);
}
