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

// Away from the walls the bottom of the view falls on the floor (no empty space in front of the
// front wall) and the sides stay within the side walls; at a wall the player wins: it stays well
// inside the picture, and the view reaches no more than half a unit past the front edge.
TEST_F(CameraConfinerTest, TheViewStaysInTheRoomAndKeepsTheTargetOnScreen) {
    struct Case {
        const char* where;
        Vector3 target;
        bool atAWall;
    };
    const Case cases[] = {{"middle", {0, 0, 0}, false},          {"near the front", {-3.5f, 0, -5.5f}, false},
                          {"near the back", {3.5f, 0, 9}, false},    {"front wall", {0, 0, -6.6f}, true},
                          {"front left corner", {-5.2f, 0, -6.6f}, true}, {"left wall", {-5.2f, 0, 1}, true},
                          {"back right corner", {5.2f, 0, 10.8f}, true}};
    for (float aspect : {540.0f / 960.0f, 960.0f / 540.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + (aspect < 1 ? " portrait" : " landscape"));
            Follow(c.target, aspect);
            const float frontSlack = c.atAWall ? 0.5f : 1e-3f;
            for (float x : {0.0f, 0.5f, 1.0f}) {
                std::optional<Vector3> bottom = OnFloor(camera->ViewportPointToRay({x, 0}));
                ASSERT_TRUE(bottom.has_value());
                EXPECT_GE(bottom->z, kRoomMin.y - frontSlack) << "the bottom row beyond the front wall";
            }
            std::optional<Vector3> left = OnFloor(camera->ViewportPointToRay({0, 0.75f}));
            std::optional<Vector3> right = OnFloor(camera->ViewportPointToRay({1, 0.75f}));
            ASSERT_TRUE(left && right);
            if (!c.atAWall && right->x - left->x <= kRoomMax.x - kRoomMin.x) {
                EXPECT_GE(left->x, kRoomMin.x - 1e-3f) << "the view past the left wall";
                EXPECT_LE(right->x, kRoomMax.x + 1e-3f) << "the view past the right wall";
            }
            Vector3 seen = camera->WorldToViewportPoint(c.target);
            EXPECT_GT(seen.z, 0);
            EXPECT_GT(seen.x, 0.05f);
            EXPECT_LT(seen.x, 0.95f);
            EXPECT_GT(seen.y, 0.05f);
            EXPECT_LT(seen.y, 0.95f);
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
