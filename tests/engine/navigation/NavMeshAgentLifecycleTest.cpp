/*
 * Follows agents in and out of the navigation system's crowd as their object, component, parent,
 * position or the mesh itself changes. AgentCount() gives the crowd's side of it and IsOnNavMesh()
 * the agent's own, and the tests compare both with what the caller just did. Switching an agent
 * off or on and warping it act at once, while Destroy() and a moved transform need a step before
 * the result can be checked. Warnings are matched by text and number, so one repeated in every
 * frame would fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NavigationTestWorld.h"

namespace engine::test {
namespace {

// Two agents walking; the tests take one of them out of the crowd in various ways.
class AgentLifecycleTest : public ::testing::Test {
protected:
    // The checks that abort need a function returning void, which a constructor is not, so the
    // setup is done here. The two lanes are 4 m apart, and after one second both agents are under
    // way with most of their 16 m ahead.
    void SetUp() override {
        world_.BuildFloorWith({});
        walker_ = world_.AddAgent({-8, 0, -2}, "Walker");
        other_ = world_.AddAgent({-8, 0, 2}, "Other");
        ASSERT_TRUE(walker_->SetDestination({8, 0, -2}));
        ASSERT_TRUE(other_->SetDestination({8, 0, 2}));
        world_.StepSeconds(1);
        ASSERT_EQ(world_.System().AgentCount(), 2);
    }
    // The other agent is unaffected and arrives.
    void ExpectOtherArrives() {
        // At 3.5 m/s the whole 16 m take about 4.6 s, so 6 s are ample even from the start.
        EXPECT_TRUE(world_.RunUntil([&] { return Near(other_, {8, 0, 2}, 0.1f); }, 6));
    }

    NavigationWorld world_;
    // Plain pointers to components that belong to the scene. They must not be used once a test has
    // destroyed the component or its object.
    NavMeshAgent* walker_ = nullptr;
    NavMeshAgent* other_ = nullptr;
};

TEST_F(AgentLifecycleTest, DeactivatingTheObjectTakesTheAgentOutUntilReactivated) {
    walker_->GetGameObject().SetActive(false);
    // No step in between: deactivating takes the agent out at once.
    EXPECT_EQ(world_.System().AgentCount(), 1);
    EXPECT_FALSE(walker_->IsOnNavMesh());
    EXPECT_FALSE(walker_->HasPath());
    EXPECT_EQ(walker_->RemainingDistance(), 0);
    EXPECT_EQ(walker_->Velocity(), Vector3{});
    EXPECT_FALSE(walker_->SetDestination({0, 0, 0}));
    const Vector3 parked = walker_->GetTransform().Position();
    world_.StepSeconds(1);
    // Compared exactly: while the agent is out, stepping the crowd for the other one must not
    // write this transform.
    EXPECT_EQ(walker_->GetTransform().Position(), parked);

    // Back where it was, without its old path.
    walker_->GetGameObject().SetActive(true);
    EXPECT_EQ(world_.System().AgentCount(), 2);
    EXPECT_TRUE(walker_->IsOnNavMesh());
    EXPECT_FALSE(walker_->HasPath());
    world_.StepSeconds(1);
    // A path or velocity left over from before would have carried it metres away within this
    // second.
    EXPECT_LT(Vector3::Distance(walker_->GetTransform().Position(), parked), 0.01f);
    ExpectOtherArrives();
}

TEST_F(AgentLifecycleTest, DisablingTheComponentTakesTheAgentOut) {
    walker_->SetEnabled(false);
    EXPECT_EQ(world_.System().AgentCount(), 1);
    EXPECT_FALSE(walker_->IsOnNavMesh());
    // The target is walkable, so it is the disabled state that makes the warp fail.
    EXPECT_FALSE(walker_->Warp({0, 0, 0}));
    EXPECT_EQ(
        world_.Logs().Count(LogLevel::Warning, "NavMeshAgent on \"Walker\": Warp needs an enabled agent"), 1);
    walker_->SetEnabled(true);
    EXPECT_EQ(world_.System().AgentCount(), 2);
}

TEST_F(AgentLifecycleTest, DestroyingTheObjectOrTheComponentTakesTheAgentOut) {
    world_.GetScene().Destroy(&walker_->GetGameObject());
    world_.Step();  // destruction happens at the end of the frame
    EXPECT_EQ(world_.System().AgentCount(), 1);
    // Removes just the component, and without waiting for the frame's end, so the count drops with
    // no step. From here on walker_ and other_ both dangle.
    world_.GetScene().DestroyImmediate(other_);
    EXPECT_EQ(world_.System().AgentCount(), 0);
    // An empty crowd has to step without trouble too.
    world_.StepSeconds(0.5);
    // Their crowd slots are free again for new agents.
    NavMeshAgent* fresh = world_.AddAgent({0, 0, 0}, "Fresh");
    EXPECT_EQ(world_.System().AgentCount(), 1);
    ASSERT_TRUE(fresh->SetDestination({5, 0, 5}));
    EXPECT_TRUE(world_.RunUntil([&] { return Near(fresh, {5, 0, 5}, 0.1f); }, 6));
}

TEST_F(AgentLifecycleTest, AnAgentOnADeactivatedParentLeavesWithIt) {
    GameObject* cart = world_.GetScene().CreateGameObject("Cart");
    GameObject* rider = world_.GetScene().CreateGameObject("Rider", &cart->GetTransform());
    // Positioned before the component is added, so the agent is placed on the mesh at (0, 0, 5)
    // straight away.
    rider->GetTransform().SetPosition({0, 0, 5});
    rider->AddComponent<NavMeshAgent>();
    EXPECT_EQ(world_.System().AgentCount(), 3);
    // The rider itself is not touched; it goes inactive through its parent.
    cart->SetActive(false);
    EXPECT_EQ(world_.System().AgentCount(), 2);
}

TEST(AgentPlacementTest, AgentsWaitForTheMeshAndArePlacedWhenItArrives) {
    NavigationWorld world;
    // Starts 0.3 m above the floor, so that being put onto the surface shows in its height.
    NavMeshAgent* early = world.AddAgent({2, 0.3f, 2}, "Early");
    EXPECT_FALSE(early->IsOnNavMesh());
    world.StepSeconds(0.1);
    // Waiting for a mesh is no error and logs nothing; the explicit Warp() below does.
    EXPECT_EQ(world.Logs().Size(), 0u);
    EXPECT_FALSE(early->Warp({1, 0, 1}));
    EXPECT_EQ(world.Logs().Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "NavMeshAgent on \"Early\": cannot warp to (1, 0, 1), there is no navigation mesh"});

    world.BuildFloorWith({});
    EXPECT_TRUE(early->IsOnNavMesh());
    EXPECT_EQ(world.System().AgentCount(), 1);
    // Put on the walkable surface.
    EXPECT_NEAR(early->GetTransform().Position().y, 0, 0.01f);
    EXPECT_TRUE(early->SetDestination({-2, 0, -2}));
}

TEST(AgentPlacementTest, AnAgentOffTheMeshIsReportedOnceAndPlacedWhenMovedOntoIt) {
    NavigationWorld world;
    world.BuildFloorWith({});
    // The floor ends at 10 m, so this is far beyond the 2 m within which a walkable point is
    // searched for.
    NavMeshAgent* lost = world.AddAgent({30, 0, 30}, "Lost");
    EXPECT_FALSE(lost->IsOnNavMesh());
    EXPECT_EQ(
        world.Logs().Texts(LogLevel::Warning),
        std::vector<std::string>{"NavMeshAgent on \"Lost\": no walkable point within 2 m of (30, 0, 30); the "
                                 "agent is not on the navigation mesh"});
    world.StepSeconds(0.5);
    // Checked before the refused SetDestination() below, which logs a warning of its own. Half a
    // second of frames has added no second report.
    EXPECT_EQ(world.Logs().Size(), 1u);
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_EQ(world.Logs().Count(
                  LogLevel::Warning,
                  "NavMeshAgent on \"Lost\": SetDestination needs an enabled agent on the navigation mesh"),
              1);

    lost->GetTransform().SetPosition({3, 0, 3});
    // A changed transform is noticed when the system steps, whereas the warp below needs no step.
    world.Step();
    EXPECT_TRUE(lost->IsOnNavMesh());
    // A warp also brings an agent onto the mesh.
    NavMeshAgent* other = world.AddAgent({-30, 0, 0}, "Other");
    ASSERT_FALSE(other->IsOnNavMesh());
    EXPECT_TRUE(other->Warp({-5, 0, 0}));
    EXPECT_TRUE(other->IsOnNavMesh());
}

TEST(AgentPlacementTest, AnAgentMovedOffTheMeshLeavesTheCrowd) {
    NavigationWorld world;
    world.BuildFloorWith({});
    NavMeshAgent* agent = world.AddAgent({0, 0, 0});
    agent->GetTransform().SetPosition({0, 0, 40});
    world.Step();
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_EQ(world.System().AgentCount(), 0);
    // The agent leaves the crowd but stays where the caller put it; it is not pulled back to the
    // mesh.
    EXPECT_EQ(agent->GetTransform().Position(), (Vector3{0, 0, 40}));
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning,
                                 "NavMeshAgent on \"Agent\": moved to (0, 0, 40), no walkable "
                                 "point within 2 m; the agent is not on the navigation mesh"),
              1);
}

TEST(AgentPlacementTest, TheFirstAgentOfASceneBringsItsNavigationSystem) {
    // A bare scene, because the test must begin without a navigation system.
    SceneHarness harness;
    ASSERT_EQ(harness.GetScene().GetSystem<NavigationSystem>(), nullptr);
    GameObject* o = harness.GetScene().CreateGameObject("Pioneer");
    NavMeshAgent* agent = o->AddComponent<NavMeshAgent>();
    NavigationSystem* system = harness.GetScene().GetSystem<NavigationSystem>();
    ASSERT_NE(system, nullptr);
    // Of() hands back the system the agent brought and does not add a second one.
    EXPECT_EQ(&NavigationSystem::Of(harness.GetScene()), system);
    EXPECT_FALSE(agent->IsOnNavMesh());
    system->SetNavMesh(NavMesh::Build({{TestFloor()}, {}}, {}));
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST(AgentCrowdTest, TheCrowdGrowsPastItsFirstSizeWithoutLosingDestinations) {
    NavigationWorld world;
    world.BuildFloorWith({});
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    // Ten lanes of seven agents walking from the west half to the east half; the crowd starts
    // with room for 64.
    for (int i = 0; i < 70; ++i) {
        // The lane is i % 10 and the place in it i / 10. Agent 23 is in lane 3, place 2: it starts
        // at (-6.6, 0, -2.7) and walks 10.8 m to (4.2, 0, -2.7). Places are 1.2 m apart, enough
        // for agents of radius 0.5 to stand without touching.
        const float row = static_cast<float>(i % 10), column = static_cast<float>(i / 10);
        agents.push_back(world.AddAgent({-9 + column * 1.2f, 0, -8.1f + row * 1.8f}));
        goals.push_back({1.8f + column * 1.2f, 0, -8.1f + row * 1.8f});
        // At this point 41 agents exist and the first 40 have destinations. The crowd has to grow
        // at the 65th, when those paths are in use.
        if (i == 40) world.StepSeconds(0.5);  // some are already walking when the crowd grows
        ASSERT_TRUE(agents.back()->SetDestination(goals.back()));
    }
    EXPECT_EQ(world.System().AgentCount(), 70);
    const bool arrived = world.RunUntil(
        [&] {
            // The whole group must be at its goals in the same frame. An agent whose destination
            // was lost in the growth would stand still and let the 40 s run out.
            for (size_t i = 0; i < agents.size(); ++i)
                if (!Near(agents[i], goals[i], 0.3f)) return false;
            return true;
        },
        40);
    EXPECT_TRUE(arrived);
}

}  // namespace
}  // namespace engine::test
