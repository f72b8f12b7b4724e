#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/Steering.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSource.h"

namespace {

using namespace magicshop::autopilot;
using engine::Vector3;

// Walks a point the way the player's movement does: the stick turned by the camera's yaw, at
// `speed` metres a second.
Vector3 Move(Vector3 at, engine::JoystickState stick, float cameraYaw, float speed, float dt) {
    const Vector3 world = engine::Quaternion::Euler(0, cameraYaw, 0) * Vector3{stick.direction.x, 0, stick.direction.y};
    return at + world * (speed * dt);
}

TEST(SteeringTest, PushesTheStickTowardsThePlaceWhateverTheCameraYaw) {
    for (float yaw : {0.0f, 45.0f, 90.0f, 180.0f, -135.0f}) {
        Steering steering;
        steering.SetDestination({5, 0, 5});
        engine::JoystickState stick = steering.Steer({0, 0, 0}, yaw, 0);
        ASSERT_TRUE(stick.pressed) << yaw;
        const Vector3 world = engine::Quaternion::Euler(0, yaw, 0) * Vector3{stick.direction.x, 0, stick.direction.y};
        EXPECT_NEAR(world.x, std::sqrt(0.5f), 1e-3f) << yaw;
        EXPECT_NEAR(world.z, std::sqrt(0.5f), 1e-3f) << yaw;
    }
}

TEST(SteeringTest, WalksRoundAWallAndStopsAtThePlace) {
    // A 1 x 8 m wall between start and goal on a 20 x 20 m floor.
    auto mesh = engine::NavMesh::Build(
        {{{{0, 0, 0}, {20, 0, 20}, 0}}, {engine::NavMeshObstacleShape::Box({0, 1, 0}, {1, 2, 8})}}, {});
    ASSERT_NE(mesh, nullptr);
    Steering steering;
    steering.SetNavMesh(mesh);
    steering.SetDestination({4, 0, 0});
    Vector3 at{-4, 0, 0};
    const float dt = 1 / 60.0f;
    float furthestOff = 0;
    bool stopped = false;
    for (int frame = 0; frame < 60 * 20 && !stopped; ++frame) {
        engine::JoystickState stick = steering.Steer(at, 30, frame * dt);
        if (!stick.pressed) {
            stopped = steering.Arrived();
            break;
        }
        at = Move(at, stick, 30, 4, dt);
        // Never through the wall (with the agent's clearance).
        EXPECT_FALSE(std::fabs(at.x) < 0.5f && std::fabs(at.z) < 4.0f) << "inside the wall at " << at;
        furthestOff = std::max(furthestOff, std::fabs(at.z));
    }
    EXPECT_TRUE(stopped) << "ended at " << at;
    EXPECT_LT(std::hypot(at.x - 4, at.z), 0.7f);
    EXPECT_GT(furthestOff, 4.0f);
}

}  // namespace

namespace {

// The game keeps the stick's directions from the start while the camera turns away to show a
// site: steering by what the walks show still brings the player to its place.
TEST(SteeringTest, LearnsTheSticksDirectionsWhenTheCameraHasTurned) {
    Steering steering;
    steering.SetDestination({6, 0, 2});
    Vector3 at{-4, 0, -3};
    const float dt = 1 / 60.0f;
    const float stickYaw = 0, cameraYaw = 170;  // the camera turned; the stick did not
    bool arrived = false;
    for (int frame = 0; frame < 60 * 15; ++frame) {
        engine::JoystickState stick = steering.Steer(at, cameraYaw, frame * dt);
        if (!stick.pressed && steering.Arrived()) {
            arrived = true;
            break;
        }
        at = Move(at, stick, stickYaw, 4, dt);
    }
    EXPECT_TRUE(arrived) << "ended at " << at;
    EXPECT_LT(std::hypot(at.x - 6, at.z - 2), 0.7f);
    EXPECT_NEAR(steering.StickYaw(cameraYaw), stickYaw, 5.0f);
}

}  // namespace
