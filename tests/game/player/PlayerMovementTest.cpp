/*
 * Checks how stick input becomes the player's velocity, heading and walk blend. Most tests call
 * the hub's drag handlers directly and read the body's velocity straight away, without a physics
 * step; the last fixture runs the whole chain from a held stick through the joystick and its
 * listener to the player. SetMovement fills a row of the speed upgrade, Setup registers the
 * upgrades and subscribes to the hub, and Init copies the row of the current level into the player
 * record. A test must therefore call SetMovement before SetupPlayer for its numbers to count.
 */
#include <cmath>

#include "PlayerFixtures.h"
#include "engine/input/ScriptSource.h"
#include "engine/math/Mathf.h"
#include "game/bootstrap/JoystickListener.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using player_test::PlayerScene;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

using PlayerMovement = PlayerScene;

TEST_F(PlayerMovement, SetupRegistersTheUpgradesAndTheLevelStartAppliesThem) {
    SetMovement(4, 12, 1.25f);
    std::vector<magicshop::UpgradeData*> announced;
    // Records the order of the announcements as well as their number; the speed upgrade is
    // expected before the capacity upgrade.
    upgrades->UpgradeDataUpdated.Subscribe(std::function<void(magicshop::UpgradeData*)>(
        [&](magicshop::UpgradeData* u) { announced.push_back(u); }));
    player->Setup();
    // Both of the player's upgrades start at level 0; registering applies nothing yet.
    int speedLvl = -1, capacityLvl = -1;
    // Both levels start at -1, so a lookup that finds nothing cannot pass for level 0.
    EXPECT_TRUE(upgradeDB->upgradeLvls.TryGetValue(speedUpgrade->Id(), speedLvl));
    EXPECT_TRUE(upgradeDB->upgradeLvls.TryGetValue(capacityUpgrade->Id(), capacityLvl));
    EXPECT_EQ(speedLvl, magicshop::Player::defaultLvl);
    EXPECT_EQ(capacityLvl, magicshop::Player::defaultLvl);
    EXPECT_EQ(announced, (std::vector<magicshop::UpgradeData*>{speedUpgrade.get(), capacityUpgrade.get()}));
    // The row already holds a speed of 4, yet the record stays at 0 until Init applies the level.
    EXPECT_EQ(playerDB->speed, 0);
    ASSERT_NE(player->MovementController(), nullptr);
    ASSERT_NE(player->AnimatorEvents(), nullptr);

    upgrades->Init();
    EXPECT_FLOAT_EQ(playerDB->speed, 4);
    EXPECT_FLOAT_EQ(playerDB->rotateSpeed, 12);
    EXPECT_FLOAT_EQ(playerDB->speedMultiplier, 1.25f);
}

TEST_F(PlayerMovement, ASavedSpeedLevelIsKeptAndMovesThePlayerAtItsSpeed) {
    // Row 0 keeps the fixture's speed of 5, so a speed of 8 shows that the saved level 2 was used
    // and not reset to 0.
    SetMovement(8, 100, 1.5f, 2);
    // Must be stored before the set-up, which registers an upgrade at level 0 only if it has no
    // level yet.
    upgradeDB->upgradeLvls.Set(speedUpgrade->Id(), 2);
    SetupPlayer();
    EXPECT_FLOAT_EQ(playerDB->speed, 8);
    hub->HandleUpdateJoystickDrag({0, 1});
    ExpectNear(body->Velocity(), {0, 0, 8});
}

TEST_F(PlayerMovement, HalfTheStickGivesAQuarterOfTheSpeedAndHalfTheBlend) {
    SetMovement(4, 100);
    SetupPlayer();
    std::vector<float> blends;
    player->AnimatorEvents()->UpdateMovementCallback.Subscribe(
        std::function<void(float)>([&](float b) { blends.push_back(b); }));
    hub->HandleStartJoystickDrag();
    hub->HandleUpdateJoystickDrag({0, 0.5f});
    // 4 x 0.5 x 0.5 along the camera's forward heading.
    ExpectNear(body->Velocity(), {0, 0, 1});
    // Exactly one value: starting the drag sends no blend, only the update does.
    ASSERT_EQ(blends.size(), 1u);
    EXPECT_FLOAT_EQ(blends[0], 0.5f);
    EXPECT_TRUE(player->IsMove());

    // One second at 1 unit per second ends near z = 1; the tolerance of 0.03 leaves room for one
    // step's travel of 0.02.
    harness.StepSeconds(1.0);
    hub->HandleUpdateJoystickDrag({0, 0.5f});  // still dragged: the body kept its velocity meanwhile
    ExpectNear(player->GetTransform().Position(), {0, 0, 1}, 0.03f);
}

class YawedCamera : public PlayerScene {
protected:
    // Yaw 45 comes on top of the fixture's pitch of 50 degrees; the expected speeds below are
    // horizontal and not shortened by that pitch.
    YawedCamera() : PlayerScene(45) {}
};

TEST_F(YawedCamera, TheStickIsRelativeToTheCamerasHeading) {
    SetMovement(3, 100);
    SetupPlayer();
    hub->HandleUpdateJoystickDrag({1, 0});
    // Right on the stick is the camera's right: diagonal in the world.
    const float h = std::sqrt(0.5f);
    // At yaw 45 the camera's right is (0.707, 0, -0.707), so a speed of 3 gives about (2.12, 0,
    // -2.12).
    ExpectNear(body->Velocity(), {3 * h, 0, -3 * h});
}

TEST_F(YawedCamera, TheHeadingIsTheOneAtSetupEvenWhenTheCameraTurnsLater) {
    SetMovement(2, 100);
    SetupPlayer();
    // Read live, this new yaw would send the player along -z; the expected (1.41, 0, 1.41) is
    // still the heading of 45 degrees taken at set-up.
    camera->GetTransform().SetEulerAngles({50, 180, 0});
    hub->HandleUpdateJoystickDrag({0, 1});
    const float h = std::sqrt(0.5f);
    ExpectNear(body->Velocity(), {2 * h, 0, 2 * h});
}

TEST_F(PlayerMovement, EndingTheDragStopsTheBodyAndTheBlend) {
    SetMovement(5, 10);
    SetupPlayer();
    std::vector<float> blends;
    player->AnimatorEvents()->UpdateMovementCallback.Subscribe(
        std::function<void(float)>([&](float b) { blends.push_back(b); }));
    hub->HandleStartJoystickDrag();
    hub->HandleUpdateJoystickDrag({1, 0});
    // Gives the body a spin, so that the check below proves the end of the drag clears it too.
    body->SetAngularVelocity({0, 2, 0});
    hub->HandleEndJoystickDrag();
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    EXPECT_EQ(body->AngularVelocity(), Vector3::Zero());
    EXPECT_FALSE(player->IsMove());
    // The drag's update has already sent a blend, so the last entry is the one that belongs to the
    // stop.
    EXPECT_EQ(blends.back(), 0);
    // Every resting step stops it again, whatever pushed it meanwhile.
    body->SetVelocity({1, 0, 1});
    hub->HandleUpdateEndJoystickDrag();
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
}

TEST_F(PlayerMovement, StartingADragAnnouncesTheWalkSpeedFactor) {
    SetMovement(5, 10, 1.4f);
    SetupPlayer();
    std::vector<float> factors;
    player->AnimatorEvents()->ChangeSpeedMultiplierCallback.Subscribe(
        std::function<void(float)>([&](float f) { factors.push_back(f); }));
    hub->HandleStartJoystickDrag();
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_FLOAT_EQ(factors[0], 1.4f);
}

TEST_F(PlayerMovement, ASecondSetupDoesNotDoubleTheSubscriptions) {
    SetupPlayer();
    SetupPlayer();
    EXPECT_EQ(hub->StartJoystickDragCallback.SubscriberCount(), 1u);
    EXPECT_EQ(hub->UpdateJoystickDragCallback.SubscriberCount(), 1u);
    EXPECT_EQ(hub->EndJoystickDragCallback.SubscriberCount(), 1u);
    EXPECT_EQ(hub->UpdateEndJoystickDragCallback.SubscriberCount(), 1u);
    EXPECT_EQ(upgrades->UpgradeDataUpdated.SubscriberCount(), 1u);
}

TEST_F(PlayerMovement, ADestroyedPlayerLeavesTheHub) {
    SetupPlayer();
    // Destroys at once, so the counts can be read without a step; the player pointer must not be
    // used after this.
    harness.GetScene().DestroyImmediate(&player->GetGameObject());
    EXPECT_FALSE(hub->UpdateJoystickDragCallback.HasSubscribers());
    EXPECT_FALSE(hub->UpdateEndJoystickDragCallback.HasSubscribers());
    EXPECT_FALSE(upgrades->UpgradeDataUpdated.HasSubscribers());
}

TEST_F(PlayerMovement, WithoutAHubOrRecordTheMissesAreReported) {
    // Empties the registry the fixture has filled. The hub still exists in the scene, but the
    // player can no longer find it.
    magicshop::MC::RemoveInstance();
    player->Setup();
    EXPECT_TRUE(harness.GetLog().Contains(engine::LogLevel::Warning, "GameEventSystem"));
    EXPECT_TRUE(harness.GetLog().Contains(engine::LogLevel::Warning, "PlayerDB"));
    EXPECT_TRUE(harness.GetLog().Contains(engine::LogLevel::Warning, "UpgradeController"));
    EXPECT_TRUE(harness.GetLog().Contains(
        engine::LogLevel::Warning, "PlayerMovementController: there is no PlayerDB; the player cannot move"));
    hub->HandleUpdateJoystickDrag({1, 0});  // not subscribed: nothing moves
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
}

TEST_F(PlayerMovement, WithoutAMainCameraTheStickFollowsTheWorldAxes) {
    // The camera has to go before the set-up, because that is when the heading is read.
    harness.GetScene().DestroyImmediate(&camera->GetGameObject());
    SetMovement(2, 100);
    SetupPlayer();
    EXPECT_TRUE(harness.GetLog().Contains(
        engine::LogLevel::Warning,
        "PlayerMovementController: there is no main camera; the stick moves along the world axes"));
    hub->HandleUpdateJoystickDrag({1, 0});
    ExpectNear(body->Velocity(), {2, 0, 0});
}

// The full path: the joystick, its listener's relay at every physics step, the player.
class JoystickDrivenPlayer : public PlayerScene {
protected:
    JoystickDrivenPlayer() {
        engine::Scene& scene = harness.GetScene();
        joystick = scene.CreateGameObject("Joystick")->AddComponent<engine::Joystick>();
        // The stick is created by its member initialiser, which runs before this constructor body,
        // so it is already there to be added.
        joystick->AddSource(stick);
        auto* listener =
            scene.CreateGameObject("JoystickListener")->AddComponent<magicshop::JoystickListener>();
        listener->joystick.Reset(joystick);
        listener->Setup(hub);
    }
    engine::Joystick* joystick = nullptr;
    std::shared_ptr<player_test::HeldStick> stick = std::make_shared<player_test::HeldStick>();
};

TEST_F(JoystickDrivenPlayer, TurningIsLimitedPerPhysicsStep) {
    const float rotateSpeed = engine::Mathf::PI;  // half a turn per second
    // The tiny speed keeps the player almost in place while it still has a direction to turn to.
    SetMovement(0.001f, rotateSpeed);
    SetupPlayer();
    ASSERT_NEAR(Heading(), 0, 1e-3f);
    stick->state = {{0, -1}, true};  // straight back: a reversal
    // pi / (rotateSpeed x step) steps: 50 at 0.02 s per step.
    const int steps = static_cast<int>(std::lround(engine::Mathf::PI / (rotateSpeed * 0.02f)));
    // Each step turns at most pi x 0.02 radians, or 3.6 degrees. After 49 steps the heading is at
    // about 176.4, still more than 1 degree short.
    harness.StepFrames(steps - 1);
    float almost = Heading();
    EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(almost, 180)), 1.0f) << "turned too fast: " << almost;
    // The fiftieth step covers the last 3.6 degrees and must end on the reversed heading.
    harness.Step();
    EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(Heading(), 180)), 0, 0.05f);
    // Upright all the way round.
    ExpectNear(player->GetTransform().Up(), {0, 1, 0});
}

TEST_F(JoystickDrivenPlayer, WalksWhileTheStickIsPushedAndStopsWhenReleased) {
    SetMovement(5, 100);
    SetupPlayer();
    stick->state = {{1, 0}, true};
    // 50 steps of 0.02 s at speed 5 cover 5 units; the tolerance of 0.11 used below allows one
    // step of 0.1 more or less.
    harness.StepFrames(50);  // one second
    stick->state = {};
    harness.StepFrames(50);
    ExpectNear(player->GetTransform().Position(), {5, 0, 0}, 0.11f);
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    // Stick right under a camera at yaw 0 means a heading of 90 degrees, and the player keeps it
    // after the release.
    EXPECT_NEAR(Heading(), 90, 0.05f);
}

}  // namespace
