/*
 * Measures how a single agent or a pair walks over a flat floor: around obstacles, towards goals
 * it cannot fully reach, within its speed limits, and when stopped, turned or warped. Each test
 * builds its own world, adds agents, gives them a destination and lets time pass. SetDestination()
 * accepts or refuses a goal at once, but the path is planned in a later step, so path queries need
 * time to pass first. RunUntil() takes an end condition, a limit in seconds and sometimes a
 * callback that samples the agent on the way. With a condition that is never true it becomes a
 * measuring run of fixed length.
 */
#include <gtest/gtest.h>

#include "NavigationTestWorld.h"

namespace engine::test {
namespace {

// Start and goal lie 10 m apart on z = 0, straight through the obstacles at the origin. So |z| is
// how far an agent has strayed from the straight line.
constexpr Vector3 kStart{-5, 0, 0};
constexpr Vector3 kGoal{5, 0, 0};

struct DetourCase {
    const char* name;
    NavMeshObstacleShape obstacle;
    // Seconds per frame.
    float frameDelta;
    // The straight line is blocked: going around takes the agent at least this far off it.
    float minDetour;
};

// GoogleTest finds this overload through the parameter's namespace and prints the name when a case
// fails. Without it the struct would be shown as raw bytes.
void PrintTo(const DetourCase& c, std::ostream* os) {
    *os << c.name;
}

class AgentDetourTest : public ::testing::TestWithParam<DetourCase> {};

TEST_P(AgentDetourTest, WalksAroundTheObstacleToItsGoal) {
    const DetourCase& c = GetParam();
    // The world is built here and not in the fixture, because its frame length comes from the
    // parameter.
    NavigationWorld world(c.frameDelta);
    world.BuildFloorWith({c.obstacle});
    NavMeshAgent* agent = world.AddAgent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));

    // The extremes start beyond any real value, so the first sample replaces them. The detour can
    // start at 0 because it is a distance.
    float closest = 1e9f, detour = 0, lowest = 1e9f, highest = -1e9f;
    const bool arrived = world.RunUntil([&] { return Near(agent, kGoal, 0.1f); }, 15,
                                        [&] {
                                            const Vector3 p = agent->GetTransform().Position();
                                            // Sampled along the way and not just at the end, so
                                            // that cutting through a corner for a moment is caught
                                            // too.
                                            closest = std::min(closest, FootprintDistance(c.obstacle, p));
                                            detour = std::max(detour, std::fabs(p.z));
                                            lowest = std::min(lowest, p.y);
                                            highest = std::max(highest, p.y);
                                        });
    EXPECT_TRUE(arrived) << "ended at " << agent->GetTransform().Position();
    // Never inside the obstacle, and about its radius clear of it all the way.
    EXPECT_GE(closest, 0.5f - 0.2f);
    // A wall 8 m long reaches 4 m to either side of the line. Turned by 45 degrees, its half
    // length reaches 4 x 0.707 = 2.83 m, hence the bound of 2.8. The pillar's radius gives 2.
    EXPECT_GE(detour, c.minDetour);
    // The height stays that of the floor: the agent goes round the obstacle and not over it.
    EXPECT_NEAR(lowest, 0, 0.01f);
    EXPECT_NEAR(highest, 0, 0.01f);
}

// The last argument turns the case name into part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, AgentDetourTest,
    ::testing::Values(
        DetourCase{"wall", NavMeshObstacleShape::Box({0, 1, 0}, {1, 2, 8}), 1 / 60.0f, 4.0f},
        DetourCase{"turned_wall", NavMeshObstacleShape::Box({0, 1, 0}, {1, 2, 8}, 45), 1 / 60.0f, 2.8f},
        DetourCase{"pillar", NavMeshObstacleShape::Cylinder({0, 1, 0}, 2, 2), 1 / 60.0f, 2.0f},
        // Long frames are simulated in short steps: the same walk at 4 frames a second.
        DetourCase{"wall_long_frames", NavMeshObstacleShape::Box({0, 1, 0}, {1, 2, 8}), 0.25f, 4.0f}),
    [](const ::testing::TestParamInfo<DetourCase>& param) { return std::string(param.param.name); });

TEST(AgentPathTest, RemainingDistanceFollowsThePathAndShrinks) {
    NavigationWorld world;
    world.BuildFloorWith({NavMeshObstacleShape::Box({0, 1, 0}, {1, 2, 8})});
    NavMeshAgent* agent = world.AddAgent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    // Before the crowd has planned: pending, and the straight-line distance.
    EXPECT_TRUE(agent->PathPending());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_NEAR(agent->RemainingDistance(), 10, 0.01f);

    // Has to come before the distance is read below, which until then would still be the straight
    // 10 m.
    ASSERT_TRUE(world.RunUntil([&] { return !agent->PathPending(); }, 1));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    // Round the wall's end, 4.5 m off the straight line: about 2 x sqrt(5^2 + 4.5^2) = 13.45 m.
    const float initial = agent->RemainingDistance();
    EXPECT_NEAR(initial, 13.45f, 0.4f);

    float previous = initial;
    bool shrinking = true;
    // The time limit ends the loop should the agent get stuck; the checks after it then fail.
    while (agent->RemainingDistance() > 0.1f && world.GetScene().GetTime().time < 15) {
        world.StepSeconds(0.25);
        const float now = agent->RemainingDistance();
        // Compared with the previous sample a quarter of a second earlier, with 2 cm allowed for
        // small corrections of the path.
        if (now > previous + 0.02f) shrinking = false;
        previous = now;
    }
    EXPECT_TRUE(shrinking);
    EXPECT_LE(agent->RemainingDistance(), 0.1f);
    EXPECT_TRUE(Near(agent, kGoal, 0.1f));
}

TEST(AgentPathTest, AnEnclosedGoalGivesAPartialPathThatEndsOutsideTheEnclosure) {
    NavigationWorld world;
    // A pen around (5, 0, 5): 3 m inside, with 0.4 m thick walls.
    const Vector3 pen{5, 0, 5};
    // The walls' centre lines are 1.7 m from the pen's centre and 0.4 m thick, so their faces are
    // at 1.5 and 1.9 m. They are 3.8 m long and overlap at the corners, which leaves no gap.
    world.BuildFloorWith({NavMeshObstacleShape::Box({5, 1, 6.7f}, {3.8f, 2, 0.4f}),
                          NavMeshObstacleShape::Box({5, 1, 3.3f}, {3.8f, 2, 0.4f}),
                          NavMeshObstacleShape::Box({6.7f, 1, 5}, {0.4f, 2, 3.8f}),
                          NavMeshObstacleShape::Box({3.3f, 1, 5}, {0.4f, 2, 3.8f})});
    NavMeshAgent* agent = world.AddAgent({-5, 0, -5});
    // Accepted although it cannot be reached: the floor inside the pen is walkable, and only the
    // path status tells later that the way is blocked.
    ASSERT_TRUE(agent->SetDestination(pen));
    // It walks as far as it can get and stands there.
    world.StepSeconds(8);
    const Vector3 p = agent->GetTransform().Position();
    // Beyond the outer face at 1.9 m on at least one axis means outside the pen. With the agent's
    // radius of 0.5 that is 2.4 m at the middle of a side, so the limit below asks it to come
    // close as well.
    EXPECT_TRUE(std::fabs(p.x - pen.x) > 1.9f || std::fabs(p.z - pen.z) > 1.9f) << p;
    EXPECT_LT(FlatDistance(p, pen), 3.2f) << p;
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
    // Measured to the end of the partial path, not to the goal, which is still more than 1.9 m
    // away.
    EXPECT_LE(agent->RemainingDistance(), 0.1f);
    EXPECT_LT(agent->Velocity().Magnitude(), 0.05f);
}

TEST(AgentPathTest, AnOffMeshDestinationIsRefusedAndTheCurrentPathKept) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* agent = world.AddAgent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    world.StepSeconds(0.5);

    EXPECT_FALSE(agent->SetDestination({50, 0, 50}));
    EXPECT_EQ(world.Logs().Count(
                  LogLevel::Warning,
                  "NavMeshAgent on \"Agent\": no walkable point within 2 m of the destination (50, 0, 50)"),
              1);
    // The refused goal has not replaced the old one, and the agent still arrives there.
    EXPECT_NEAR(agent->Destination().x, kGoal.x, 0.01f);
    EXPECT_TRUE(world.RunUntil([&] { return Near(agent, kGoal, 0.1f); }, 5));
}

TEST(AgentPathTest, ADestinationJustOffTheMeshSnapsToItsEdge) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* agent = world.AddAgent(kStart);
    // The floor ends at x = 10; walkable space at 9.5.
    ASSERT_TRUE(agent->SetDestination({10.5f, 0, 0}));
    // The floor's edge at 10 less the agent's radius of 0.5. The requested point is 1 m from
    // there, inside the 2 m search.
    EXPECT_NEAR(agent->Destination().x, 9.5f, 0.15f);
    // Compared with the snapped destination, since the requested point is off the floor.
    EXPECT_TRUE(world.RunUntil([&] { return Near(agent, agent->Destination(), 0.1f); }, 6));
}

TEST(AgentMotionTest, SpeedAndAccelerationBoundTheVelocity) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* agent = world.AddAgent({-8, 0, 0});
    agent->SetSpeed(2);
    agent->SetAcceleration(4);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    float fastest = 0;
    world.RunUntil([] { return false; }, 0.25,
                   [&] { fastest = std::max(fastest, agent->Velocity().Magnitude()); });
    // At 4 m/s^2 a quarter of a second gives 1 m/s at most.
    EXPECT_LE(fastest, 4 * 0.25f + 0.01f);
    world.RunUntil([] { return false; }, 3,
                   [&] { fastest = std::max(fastest, agent->Velocity().Magnitude()); });
    EXPECT_LE(fastest, 2.001f);
    // The lower bound shows that the limit was really reached; 2 m/s takes half a second at this
    // acceleration.
    EXPECT_GT(fastest, 1.9f);
    // A new speed takes effect at once (customers write theirs every frame).
    agent->SetSpeed(4);
    world.StepSeconds(1);
    // Going from 2 to 4 m/s at 4 m/s^2 takes half a second, so one second is enough.
    EXPECT_GT(agent->Velocity().Magnitude(), 3.5f);
}

TEST(AgentMotionTest, ResetPathBrakesToAHaltShortOfTheGoal) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* agent = world.AddAgent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    world.StepSeconds(1.5);
    // Full speed is reached after 3.5 / 8 = 0.44 s. Without this check a standing agent would pass
    // the halt below.
    ASSERT_GT(agent->Velocity().Magnitude(), 3);

    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    // The path is dropped at once, while the speed runs down over the next frames.
    EXPECT_EQ(agent->RemainingDistance(), 0);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Invalid);
    // 3.5 m/s braking at 8 m/s^2 takes under half a second.
    world.StepSeconds(0.6);
    EXPECT_LT(agent->Velocity().Magnitude(), 0.01f);
    const Vector3 halted = agent->GetTransform().Position();
    world.StepSeconds(2);
    EXPECT_LT(Vector3::Distance(agent->GetTransform().Position(), halted), 0.01f);
    // It has covered about 4.5 m by the reset and brakes within 0.8 m, so it halts near x = -2.8,
    // far short of the goal at 8.
    EXPECT_LT(halted.x, 3);
}

TEST(AgentMotionTest, AStoppedAgentKeepsItsPathAndWalksOnWhenReleased) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* agent = world.AddAgent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    world.StepSeconds(1);
    agent->SetIsStopped(true);
    world.StepSeconds(0.6);
    EXPECT_LT(agent->Velocity().Magnitude(), 0.01f);
    // Read after the braking, so that the metres rolled until the halt do not count as a change.
    const float remaining = agent->RemainingDistance();
    world.StepSeconds(1);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->RemainingDistance(), remaining, 0.01f);

    agent->SetIsStopped(false);
    EXPECT_TRUE(world.RunUntil([&] { return Near(agent, {8, 0, 0}, 0.1f); }, 6));
}

TEST(AgentMotionTest, StoppingDistanceEndsTheWalkThatFarFromTheGoal) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* agent = world.AddAgent({-8, 0, 0});
    agent->SetStoppingDistance(2);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    float nearest = 1e9f;
    // The 14 m take about 4.5 s. The rest of the 8 s shows that the agent stays there and does not
    // creep on.
    world.RunUntil([] { return false; }, 8,
                   [&] {
                       nearest = std::min(nearest, FlatDistance(agent->GetTransform().Position(), {8, 0, 0}));
                   });
    EXPECT_LT(agent->Velocity().Magnitude(), 0.01f);
    // The distance is still counted to the goal, so it ends at 2 and not at 0.
    EXPECT_NEAR(agent->RemainingDistance(), 2, 0.2f);
    // The smallest distance over the run, which would also reveal an agent that overshot and came
    // back.
    EXPECT_GT(nearest, 1.8f);
}

TEST(AgentMotionTest, TheAgentFacesWhereItWalksUnlessToldNotTo) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* turning = world.AddAgent({-8, 0, -3}, "Turning");
    NavMeshAgent* fixed = world.AddAgent({-8, 0, 3}, "Fixed");
    fixed->SetUpdateRotation(false);
    ASSERT_TRUE(turning->SetDestination({8, 0, -3}));
    ASSERT_TRUE(fixed->SetDestination({8, 0, 3}));
    // 120 degrees a second turns the 90 degrees from +z to +x in under a second.
    world.StepSeconds(1.5);
    // A dot product of 0.99 allows about 8 degrees between the two directions.
    EXPECT_GT(Vector3::Dot(turning->GetTransform().Forward(), Vector3::Right()), 0.99f);
    // Less than one degree of turning is allowed here.
    EXPECT_GT(Vector3::Dot(fixed->GetTransform().Forward(), Vector3::Forward()), 0.9999f);
    // Shows that it did walk, so it kept its facing because of the setting and not because it
    // stood still.
    EXPECT_GT(fixed->GetTransform().Position().x, -5);
}

TEST(AgentMotionTest, AgentsWalkingHeadOnPassEachOther) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* a = world.AddAgent({-6, 0, 0}, "A");
    // Shifted by 5 cm, so the meeting is not perfectly symmetric and one side is the shorter way
    // past.
    NavMeshAgent* b = world.AddAgent({6, 0, 0.05f}, "B");
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
    float closest = 1e9f;
    const bool arrived = world.RunUntil(
        [&] {
            // Both must be at their goals in the same frame, so the first to arrive has to stay
            // there.
            return Near(a, {6, 0, 0}, 0.1f) && Near(b, {-6, 0, 0}, 0.1f);
        },
        15,
        [&] {
            closest =
                std::min(closest, FlatDistance(a->GetTransform().Position(), b->GetTransform().Position()));
        });
    EXPECT_TRUE(arrived);
    // Two radii of 0.5: they may brush, never walk through each other.
    EXPECT_GT(closest, 0.8f);
}

TEST(AgentMotionTest, WarpPutsTheAgentThereAtOnceWithoutAPath) {
    NavigationWorld world;
    world.BuildFloorWith({NavMeshObstacleShape::Box({0, 1, 0}, {1, 2, 8})});
    NavMeshAgent* agent = world.AddAgent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    world.StepSeconds(0.5);

    ASSERT_TRUE(agent->Warp({7, 0, -7}));
    // Checked without a step: the warp itself moves the transform.
    EXPECT_LT(Vector3::Distance(agent->GetTransform().Position(), {7, 0, -7}), 0.01f);
    EXPECT_FALSE(agent->HasPath());
    // Exactly zero, because a warp drops the speed at once where ResetPath() brakes.
    EXPECT_EQ(agent->Velocity(), Vector3{});
    world.StepSeconds(1);
    // The step must not pull the agent back towards its old place or its old goal.
    EXPECT_LT(Vector3::Distance(agent->GetTransform().Position(), {7, 0, -7}), 0.01f);
    // From there it walks as from anywhere.
    ASSERT_TRUE(agent->SetDestination({-7, 0, 7}));
    // About 20 m on a line through the wall, which has to be walked around; at 3.5 m/s that is
    // roughly 6 s.
    EXPECT_TRUE(world.RunUntil([&] { return Near(agent, {-7, 0, 7}, 0.1f); }, 10));
}

TEST(AgentMotionTest, WarpIntoTheObstacleLandsOnItsEdgeAndFarOffIsRefused) {
    NavigationWorld world;
    world.BuildFloorWith({NavMeshObstacleShape::Box({0, 1, 0}, {1, 2, 8})});
    NavMeshAgent* agent = world.AddAgent(kStart);
    ASSERT_TRUE(agent->Warp({0.3f, 0, 0}));
    // The wall spans x from -0.5 to 0.5, and the agent's radius adds 0.5, so the nearest walkable
    // x to 0.3 is 1.0. The other side, at -1.0, is farther away.
    EXPECT_NEAR(agent->GetTransform().Position().x, 1.0f, 0.15f);

    const Vector3 before = agent->GetTransform().Position();
    EXPECT_FALSE(agent->Warp({40, 0, 40}));
    EXPECT_EQ(world.Logs().Count(
                  LogLevel::Warning,
                  "NavMeshAgent on \"Agent\": cannot warp to (40, 0, 40), no walkable point within 2 m"),
              1);
    // Compared exactly: a refused warp leaves the transform untouched and the agent in the crowd.
    EXPECT_EQ(agent->GetTransform().Position(), before);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST(AgentMotionTest, MovingTheTransformFromOutsideKeepsTheDestination) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* agent = world.AddAgent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    world.StepSeconds(0.5);
    agent->GetTransform().SetPosition({0, 0, 6});
    world.Step();
    // The agent carries on from where it was put. The 10 cm leave room for what it walks within
    // this one frame.
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {0, 0, 6}), 0.1f);
    // Unlike after a warp, the old destination still holds; from (0, 0, 6) it is 10 m away, about
    // 3 s of walking.
    EXPECT_TRUE(world.RunUntil([&] { return Near(agent, {8, 0, 0}, 0.1f); }, 6));
}

}  // namespace
}  // namespace engine::test
