/*
 * Checks how a navigation mesh is built from floor and obstacle shapes, and how it answers
 * nearest-point and path queries. The first tests share one mesh of the test floor with a wall
 * across it; the later ones build their own, either straight from shapes or through the navigation
 * system from scene components. Expected values come from plain geometry: walkable space starts
 * 0.5 m from obstacles and floor edges, so many probe points sit a little to either side of that
 * line.
 */
#include <gtest/gtest.h>

#include "NavigationTestWorld.h"
#include "engine/base/LogCapture.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine::test {
namespace {

// A 1 x 8 m wall across the middle of the test floor, 2 m high.
NavMeshObstacleShape Wall() {
    // The box is given by centre and full size, so x runs from -0.5 to 0.5 and z from -4 to 4, and
    // the centre at y = 1 puts its base on the floor.
    return NavMeshObstacleShape::Box({0, 1, 0}, {1, 2, 8});
}

class SamplePositionTest : public ::testing::Test {
protected:
    // gtest calls this once, before the suite's first test. A failed build leaves a null pointer
    // here, which is why each test asserts on mesh_ before using it.
    static void SetUpTestSuite() { mesh_ = NavMesh::Build({{TestFloor()}, {Wall()}}, {}); }
    static void TearDownTestSuite() { mesh_.reset(); }
    static std::shared_ptr<NavMesh> mesh_;
};
std::shared_ptr<NavMesh> SamplePositionTest::mesh_;

struct SampleCase {
    const char* name;
    Vector3 point;
    float maxDistance;
    bool found;
    Vector3 expected;  // when found
    float tolerance;
};

TEST_F(SamplePositionTest, FindsTheNearestWalkablePointWithinTheRadius) {
    ASSERT_NE(mesh_, nullptr);
    // Walkable space ends agentRadius (0.5) from the wall and from the floor's edges.
    const SampleCase cases[] = {
        {"on the floor", {3, 0, 3}, 1, true, {3, 0, 3}, 0.01f},
        {"above the floor", {3, 0.5f, 3}, 1, true, {3, 0, 3}, 0.01f},
        {"exactly at the radius", {3, 1, 3}, 1.001f, true, {3, 0, 3}, 0.01f},
        {"inside the wall, edge in reach", {0.2f, 0, 0}, 1.5f, true, {1.0f, 0, 0}, 0.15f},
        {"inside the wall, edge out of reach", {0, 0, 0}, 0.5f, false, {}, 0},
        {"beside the wall", {1.6f, 0, 1}, 0.3f, true, {1.6f, 0, 1}, 0.01f},
        {"beyond the wall's end", {0, 0, 4.3f}, 1.0f, true, {0, 0, 4.5f}, 0.15f},
        {"off the floor, edge in reach", {12, 0, 0}, 3, true, {9.5f, 0, 0}, 0.15f},
        {"off the floor, edge out of reach", {30, 0, 0}, 5, false, {}, 0},
        {"high above the floor", {3, 5, 3}, 2, false, {}, 0},
        {"negative radius", {3, 0, 3}, -1, false, {}, 0},
    };
    // Two rows traced: {0.2, 0, 0} lies 0.8 m from the widened wall's edge at x = 1.0, so a radius
    // of 1.5 reaches it; {0, 0, 0} is 1.0 m from that edge, and a radius of 0.5 does not.
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        hit.hit = !c.found;  // must be overwritten either way
        EXPECT_EQ(mesh_->SamplePosition(c.point, c.maxDistance, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.x, c.expected.x, c.tolerance);
            EXPECT_NEAR(hit.position.y, c.expected.y, c.tolerance);
            EXPECT_NEAR(hit.position.z, c.expected.z, c.tolerance);
            EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
            EXPECT_LE(hit.distance, c.maxDistance);
        } else {
            // A miss must not leave a stale or half-filled result: position goes back to zero and
            // distance to infinity.
            EXPECT_EQ(hit.position, Vector3{});
            EXPECT_TRUE(std::isinf(hit.distance));
        }
    }
}

TEST_F(SamplePositionTest, NeverAnswersAPointInsideTheWallOrItsClearance) {
    ASSERT_NE(mesh_, nullptr);
    const NavMeshObstacleShape wall = Wall();
    for (float x = -2; x <= 2; x += 0.25f) {
        for (float z = -5; z <= 5; z += 0.25f) {
            NavMeshHit hit;
            if (!mesh_->SamplePosition({x, 0, z}, 2, hit)) continue;
            // The clearance is 0.5 m and edges get 0.15 m of slack, so an answer may come no
            // closer than 0.35 m to the wall itself.
            EXPECT_GE(FootprintDistance(wall, hit.position), 0.5f - 0.15f) << x << ", " << z;
        }
    }
}

TEST_F(SamplePositionTest, PathsGoRoundTheWallAndEndAtTheGoalOrNearestReachablePoint) {
    ASSERT_NE(mesh_, nullptr);
    const NavMeshObstacleShape wall = Wall();
    struct Case {
        const char* name;
        Vector3 start, end;
        bool found;
        Vector3 last;  // the path's last corner, when found
        // Two corners are a bare start and end; three mean the path bends at least once, which any
        // way round the wall must.
        size_t minCorners;
    };
    // In the third row the goal at x = 0.2 is 0.8 m from the clearance edge at x = 1.0 but 1.2 m
    // from the one at x = -1.0, so the path from x = -4 has to end on the far side.
    const Case cases[] = {
        {"open floor, straight", {3, 0, -3}, {3, 0, 3}, true, {3, 0, 3}, 2},
        {"across the wall, round its end", {-4, 0, 0}, {4, 0, 0}, true, {4, 0, 0}, 3},
        // Nearer the far face: the path goes round to it.
        {"goal inside the wall snaps to its nearer face", {-4, 0, 0}, {0.2f, 0, 0}, true, {1.0f, 0, 0}, 3},
        {"start off the mesh", {40, 0, 40}, {3, 0, 3}, false, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> corners;
        ASSERT_EQ(mesh_->FindPath(c.start, c.end, 2, corners), c.found) << c.name;
        if (!c.found) {
            EXPECT_TRUE(corners.empty()) << c.name;
            continue;
        }
        ASSERT_GE(corners.size(), c.minCorners) << c.name;
        EXPECT_LT(FlatDistance(corners.back(), c.last), 0.2f) << c.name << " ends at " << corners.back();
        // Every leg keeps clear of the wall: sample along it.
        for (size_t i = 1; i < corners.size(); ++i)
            for (float t = 0; t <= 1; t += 0.05f) {
                // t blends linearly from one corner to the next in steps of a twentieth, so an 8 m
                // leg is probed every 0.4 m. The corners alone would not show a leg that cuts
                // through the wall.
                const Vector3 p = corners[i - 1] + (corners[i] - corners[i - 1]) * t;
                EXPECT_GE(FootprintDistance(wall, p), 0.5f - 0.15f) << c.name << " leg " << i;
            }
    }
}

TEST(NavMeshBuildTest, ObstaclesCutTheirFootprintWidenedByTheAgentRadius) {
    struct Case {
        const char* name;
        NavMeshObstacleShape obstacle;
        Vector3 blocked;   // inside the footprint or its clearance
        Vector3 walkable;  // just outside the clearance
    };
    // Points are chosen with the 0.1 m search radius in mind. The plain box's clearance ends at 1
    // + 0.5 = 1.5: from 1.3 the search reaches 1.4 and finds nothing, while 1.7 is already
    // walkable. The turned box blocks 1.6 on the x axis, yet along the diagonal its clearance ends
    // at 1.5, short of its walkable point 1.91 m out.
    const Case cases[] = {
        {"box", NavMeshObstacleShape::Box({0, 1, 0}, {2, 2, 2}), {1.3f, 0, 0}, {1.7f, 0, 0}},
        // Turned 45 degrees: its corner points along +x, 1.41 m out.
        {"turned box", NavMeshObstacleShape::Box({0, 1, 0}, {2, 2, 2}, 45), {1.6f, 0, 0}, {1.35f, 0, 1.35f}},
        {"cylinder", NavMeshObstacleShape::Cylinder({0, 1, 0}, 1.5f, 2), {0, 0, 1.8f}, {0, 0, 2.2f}},
        // Hanging 2.5 m up, higher than the 2 m agent: nothing is cut.
        {"hanging above head height", NavMeshObstacleShape::Box({0, 3, 0}, {2, 1, 2}), {}, {0, 0, 0}},
        // Its bottom 1.5 m up: an agent cannot pass under.
        {"hanging below head height",
         NavMeshObstacleShape::Box({0, 2, 0}, {2, 1, 2}),
         {0, 0, 0},
         {1.7f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = NavMesh::Build({{TestFloor()}, {c.obstacle}}, {});
        ASSERT_NE(mesh, nullptr);
        NavMeshHit hit;
        if (c.blocked != Vector3{}) {
            EXPECT_FALSE(mesh->SamplePosition(c.blocked, 0.1f, hit));
        }
        EXPECT_TRUE(mesh->SamplePosition(c.walkable, 0.1f, hit));
    }
}

TEST(NavMeshBuildTest, FloorsAreWalkableAtTheirOwnHeightAndTurned) {
    NavMeshBuildSource source;
    source.floors.push_back({{0, 0, 0}, {10, 0, 10}, 0});
    // A raised platform elsewhere (the top of a 1 m box), turned 45 degrees.
    source.floors.push_back({{30, 0.5f, 0}, {6, 1, 6}, 45});
    auto mesh = NavMesh::Build(source, {});
    ASSERT_NE(mesh, nullptr);
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition({30, 1, 0}, 0.1f, hit));
    EXPECT_NEAR(hit.position.y, 1.0f, 0.01f);
    // Turned by 45 degrees, the platform's corners point along the world axes (4.24 m out) and its
    // sides face the diagonals (3 m out); walkable space keeps 0.5 m off its edges.
    EXPECT_TRUE(mesh->SamplePosition({33.2f, 1, 0}, 0.1f, hit));
    // The point lies 2.05 * 1.41 = 2.9 m out along the diagonal, past the 2.5 m where walkable
    // space ends there. Were the turn ignored, 2.05 on each axis would be inside the 2.5 m limit
    // and the search would succeed.
    EXPECT_FALSE(mesh->SamplePosition({32.05f, 1, 2.05f}, 0.1f, hit));
    ASSERT_TRUE(mesh->SamplePosition({2, 0, 2}, 0.1f, hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.01f);
    EXPECT_GT(mesh->PolygonCount(), 0);
}

TEST(NavMeshBuildTest, UnderAGalleryTheNearerOfTheTwoFloorsAnswers) {
    NavMeshBuildSource source;
    source.floors.push_back(TestFloor());
    // A gallery 3 m up over the west half (its top face; 3 m leaves headroom below).
    source.floors.push_back({{-5, 2.9f, 0}, {10, 0.2f, 20}, 0});
    auto mesh = NavMesh::Build(source, {});
    ASSERT_NE(mesh, nullptr);
    struct Case {
        float y, maxDistance, expectedY;
    };
    // The heights bracket 1.5 m, the midpoint between the floors at 0 and 3: from 1.4 the lower
    // one is nearer (1.4 against 1.6), from 1.6 the upper. A radius of 2 reaches both in those two
    // rows, so nearness alone decides.
    const Case cases[] = {{0.3f, 2, 0}, {1.4f, 2, 0}, {1.6f, 2, 3}, {2.8f, 2, 3}, {3.5f, 1, 3}, {0, 0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        NavMeshHit hit;
        ASSERT_TRUE(mesh->SamplePosition({-5, c.y, 2}, c.maxDistance, hit));
        EXPECT_NEAR(hit.position.y, c.expectedY, 0.01f);
        EXPECT_NEAR(hit.distance, std::fabs(c.y - c.expectedY), 0.01f);
    }
    // The gallery's edge is nearer than the floor far below it.
    NavMeshHit hit;
    // The gallery ends at x = 0 and its walkable part at x = -0.5, 1.2 m sideways from here. The
    // floor is 3 m straight down, and both lie within the radius of 4.
    ASSERT_TRUE(mesh->SamplePosition({0.7f, 3, 0}, 4, hit));
    EXPECT_NEAR(hit.position.y, 3, 0.01f);
    EXPECT_NEAR(hit.position.x, -0.5f, 0.15f);
}

TEST(NavMeshBuildTest, FailuresAreOneErrorAndNoMesh) {
    struct Case {
        const char* name;
        NavMeshBuildSource source;
        NavMeshBuildSettings settings;
        const char* message;
    };
    NavMeshBuildSettings noCells;
    noCells.cellSize = 0;
    NavMeshBuildSettings hugeAgent;
    hugeAgent.agentRadius = 11;
    const Case cases[] = {
        {"no floor", {}, {}, "NavMesh build failed: no walkable floor"},
        {"covered floor",
         {{TestFloor()}, {NavMeshObstacleShape::Box({0, 1, 0}, {30, 2, 30})}},
         {},
         "NavMesh build failed: nothing walkable remains once obstacles and the agent radius are taken away"},
        {"agent wider than the floor",
         {{TestFloor()}, {}},
         hugeAgent,
         "NavMesh build failed: nothing walkable remains once obstacles and the agent radius are taken away"},
        {"zero cell size",
         {{TestFloor()}, {}},
         noCells,
         "NavMesh build failed: invalid build settings: cellSize must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(NavMesh::Build(c.source, c.settings), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.message});
    }
}

TEST(NavMeshBuildTest, TheSystemBuildsFromTheScenesSurfacesAndObstacles) {
    NavigationWorld world;
    Scene& scene = world.GetScene();
    // A 10 x 10 surface scaled twice: 20 x 20 m.
    GameObject* floor = scene.CreateGameObject("Floor");
    floor->GetTransform().SetLocalScale({2, 1, 2});
    floor->AddComponent<NavMeshSurface>()->SetSize({10, 0, 10});
    // A 1 x 8 m box turned 90 degrees: it lies along x.
    GameObject* counter = scene.CreateGameObject("Counter");
    counter->GetTransform().SetPosition({0, 1, 0});
    // After the turn the box covers x from -4 to 4 and z from -0.5 to 0.5, which swaps the answers
    // for {3, 0, 0} and {0, 0, 3} below.
    counter->GetTransform().SetEulerAngles({0, 90, 0});
    counter->AddComponent<NavMeshObstacle>()->SetSize({1, 2, 8});
    // A pillar under a parent that doubles its size: radius 1.
    GameObject* hall = scene.CreateGameObject("Hall");
    hall->GetTransform().SetPosition({6, 0, 6});
    hall->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* pillar = scene.CreateGameObject("Pillar", &hall->GetTransform());
    auto* round = pillar->AddComponent<NavMeshObstacle>();
    round->SetShape(NavMeshObstacle::Shape::Cylinder);
    round->SetRadius(0.5f);
    round->SetHeight(1);
    round->SetCenter({0, 0.5f, 0});
    // Neither a disabled obstacle nor one on an inactive object counts.
    GameObject* off = scene.CreateGameObject("Off");
    off->GetTransform().SetPosition({-6, 1, -6});
    off->AddComponent<NavMeshObstacle>()->SetEnabled(false);
    GameObject* hidden = scene.CreateGameObject("Hidden");
    hidden->GetTransform().SetPosition({-6, 1, 6});
    hidden->AddComponent<NavMeshObstacle>();
    hidden->SetActive(false);

    ASSERT_TRUE(world.System().BuildNavMesh(scene));
    ASSERT_NE(world.System().GetNavMesh(), nullptr);
    NavMeshHit hit;
    // Walkable only if the surface's scale counts: scaled, the mesh reaches 9.5; unscaled, it
    // would end at 4.5.
    EXPECT_TRUE(world.System().SamplePosition({9, 0, 9}, 0.1f, hit));
    EXPECT_FALSE(world.System().SamplePosition({3, 0, 0}, 0.1f, hit));
    EXPECT_TRUE(world.System().SamplePosition({0, 0, 3}, 0.1f, hit));
    // The pillar's clearance ends at z = 6 + 1 + 0.5 = 7.5, between this probe and the next. With
    // an unscaled radius it would end at 7.0 and this point would be walkable.
    EXPECT_FALSE(world.System().SamplePosition({6, 0, 7.3f}, 0.1f, hit));
    EXPECT_TRUE(world.System().SamplePosition({6, 0, 7.7f}, 0.1f, hit));
    // The disabled and the inactive obstacle stand at these two points, so either one would block
    // its point if it were counted.
    EXPECT_TRUE(world.System().SamplePosition({-6, 0, -6}, 0.1f, hit));
    EXPECT_TRUE(world.System().SamplePosition({-6, 0, 6}, 0.1f, hit));
}

TEST(NavMeshBuildTest, AFailedSceneBuildKeepsThePreviousMesh) {
    NavigationWorld world;
    auto mesh = world.BuildFloorWith({});
    LogCapture log;
    // The scene holds no surface: the mesh in use was built from shapes and handed to the system,
    // so a build from components finds no floor.
    EXPECT_FALSE(world.System().BuildNavMesh(world.GetScene()));
    EXPECT_EQ(log.Count(LogLevel::Error, "NavMesh build failed: no walkable floor"), 1);
    EXPECT_EQ(world.System().GetNavMesh(), mesh);
}

TEST(NavMeshBuildTest, WithoutAMeshTheSystemFindsNothing) {
    NavigationWorld world;
    NavMeshHit hit;
    // Starts as true so that the last check shows the call itself writes the miss.
    hit.hit = true;
    EXPECT_FALSE(world.System().SamplePosition({0, 0, 0}, 10, hit));
    EXPECT_FALSE(hit.hit);
}

}  // namespace
}  // namespace engine::test
