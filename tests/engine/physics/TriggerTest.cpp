#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// First step on which `fragment` appears, or -1.
int FirstStep(const Journal& j, const std::string& fragment) {
    auto m = j.Matching(fragment);
    return m.empty() ? -1 : std::stoi(m.front());
}
int LastStep(const Journal& j, const std::string& fragment) {
    auto m = j.Matching(fragment);
    return m.empty() ? -1 : std::stoi(m.back());
}

}  // namespace

// A ball crossing a static trigger zone at 0.1 per step.
TEST(Trigger, EnterStayAndExitReachBothSidesInOrder) {
    PhysicsScene s;
    s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    s.Ball("Ball", {-3, 0, 0}, 0.5f, {5, 0, 0});
    s.Steps(70);

    const Journal& j = s.journal;
    for (const std::string side : {"Zone.L", "Ball.L"}) {
        const std::string other = side == "Zone.L" ? "Ball" : "Zone";
        SCOPED_TRACE(side);
        ASSERT_EQ(j.Count(side + " TriggerEnter " + other), 1);
        ASSERT_EQ(j.Count(side + " TriggerExit " + other), 1);
        int enter = FirstStep(j, side + " TriggerEnter");
        int exit = FirstStep(j, side + " TriggerExit");
        // The edges meet at x = -1.5 (step 15) and part at x = 1.5 (step 45).
        EXPECT_GE(enter, 14);
        EXPECT_LE(enter, 17);
        EXPECT_GE(exit, 44);
        EXPECT_LE(exit, 47);
        // One stay on every step from the entering step up to the one before the exit.
        EXPECT_EQ(j.Count(side + " TriggerStay " + other), exit - enter);
        EXPECT_EQ(FirstStep(j, side + " TriggerStay"), enter);
        EXPECT_EQ(LastStep(j, side + " TriggerStay"), exit - 1);
    }
    // Within a step: the enter comes before the stays; the zone's side first (it was created first).
    auto stepLines = j.Matching(std::to_string(FirstStep(j, "TriggerEnter")) + " ");
    ASSERT_EQ(stepLines.size(), 4u);
    EXPECT_NE(stepLines[0].find("TriggerEnter"), std::string::npos);
    EXPECT_NE(stepLines[1].find("TriggerEnter"), std::string::npos);
    EXPECT_NE(stepLines[2].find("TriggerStay"), std::string::npos);
    EXPECT_NE(stepLines[3].find("TriggerStay"), std::string::npos);
    EXPECT_EQ(s.World().TriggerPairCount(), 0u);
}

TEST(Trigger, EveryComponentOfTheObjectHearsInComponentOrder) {
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    zone->AddComponent<Listener>(&s.journal, "Second");
    s.Ball("Ball", {-0.2f, 0, 0}, 0.5f);
    s.Steps(2);
    auto enters = s.journal.Matching("Zone.");
    ASSERT_GE(enters.size(), 2u);
    EXPECT_NE(enters[0].find("Zone.L TriggerEnter Ball"), std::string::npos);
    EXPECT_NE(enters[1].find("Zone.Second TriggerEnter Ball"), std::string::npos);
}

TEST(Trigger, DisabledComponentsHearNothing) {
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    zone->GetComponent<Listener>()->SetEnabled(false);
    s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(3);
    EXPECT_EQ(s.journal.Count("Zone.L"), 0);
    EXPECT_GT(s.journal.Count("Ball.L TriggerEnter Zone"), 0);
}

// Which pairs report: a trigger pair needs a body on one side; static colliders never meet;
// two triggers do meet when one has a body; kinematic bodies meet static triggers.
TEST(Trigger, PairRulesByKindOfSides) {
    struct Case {
        const char* name;
        bool ballHasBody;
        bool kinematic;
        bool ballIsTrigger;
        bool expectEvents;
    };
    const Case cases[] = {
        {"static collider in static trigger", false, false, false, false},
        {"static trigger in static trigger", false, false, true, false},
        {"dynamic collider in static trigger", true, false, false, true},
        {"dynamic trigger in static trigger", true, false, true, true},
        {"kinematic collider in static trigger", true, true, false, true},
        {"kinematic trigger in static trigger", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
        if (c.ballHasBody) {
            s.Ball("Ball", {0.3f, 0, 0}, 0.5f, {}, c.kinematic, c.ballIsTrigger);
        } else {
            GameObject* o = s.GetScene().CreateGameObject("Ball");
            o->GetTransform().SetPosition({0.3f, 0, 0});
            o->AddComponent<SphereCollider>()->SetTrigger(c.ballIsTrigger);
            o->AddComponent<Listener>(&s.journal);
        }
        s.Steps(3);
        EXPECT_EQ(s.journal.Count("Zone.L TriggerEnter Ball") == 1, c.expectEvents);
        EXPECT_EQ(s.journal.Count("Ball.L TriggerEnter Zone") == 1, c.expectEvents);
        EXPECT_EQ(s.journal.Count("Collision"), 0);
    }
}

TEST(Trigger, KinematicTriggerMeetsStaticSolidCollider) {
    PhysicsScene s;
    s.Box("Wall", {0, 0, 0}, {2, 1, 2}, false);
    s.Ball("Sensor", {0.5f, 0, 0}, 0.5f, {}, true, true);
    s.Steps(3);
    EXPECT_EQ(s.journal.Count("Wall.L TriggerEnter Sensor"), 1);
    EXPECT_EQ(s.journal.Count("Sensor.L TriggerEnter Wall"), 1);
}

TEST(Trigger, CollidersOfOneBodyNeverMeet) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    GameObject* child = s.GetScene().CreateGameObject("Child", &ball->GetTransform());
    child->AddComponent<BoxCollider>()->SetTrigger(true);
    child->AddComponent<Listener>(&s.journal);
    s.Steps(3);
    EXPECT_TRUE(s.journal.lines.empty());
}

TEST(Trigger, ScaledZoneIsLarger) {
    // A 1 x 1 box at scale 4 reaches x = 2; the ball's edge stands at x = 1.5.
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    s.Ball("Ball", {2, 0, 0}, 0.5f);
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("TriggerEnter"), 0);
    zone->GetTransform().SetLocalScale({4, 1, 4});
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerEnter Ball"), 1);
}

TEST(Trigger, GrowingZoneKeepsThePairsItHas) {
    // A scale tween on a zone must not make the bodies inside leave and enter again.
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(2);
    ASSERT_EQ(s.journal.Count("Zone.L TriggerEnter Ball"), 1);
    for (int i = 1; i <= 10; ++i) {
        zone->GetTransform().SetLocalScale({1 + 0.1f * i, 1, 1 + 0.1f * i});
        s.Steps(1);
    }
    EXPECT_EQ(s.journal.Count("Zone.L TriggerEnter Ball"), 1);
    EXPECT_EQ(s.journal.Count("TriggerExit"), 0);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerStay Ball"), 12);
}

TEST(Trigger, MovedStaticZoneReachesARestingBody) {
    // The ball has come to rest (Box2D lets it sleep); the zone moving onto it must still be seen,
    // and so must the zone moving away again.
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {10, 0, 0}, {2, 1, 2}, true);
    s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(100);
    zone->GetTransform().SetPosition({0.5f, 0, 0});
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerEnter Zone"), 1);
    zone->GetTransform().SetPosition({10, 0, 0});
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerExit Zone"), 1);
}

TEST(Trigger, ZoneFollowsTheParentsItHangsFrom) {
    // The zone hangs two levels below a stand; the resting ball must see it arrive when the stand
    // moves, leave when the stand's holder is given another parent far away, and arrive again
    // when that parent comes back.
    PhysicsScene s;
    Scene& scene = s.GetScene();
    GameObject* stand = scene.CreateGameObject("Stand");
    stand->GetTransform().SetPosition({10, 0, 0});
    GameObject* holder = scene.CreateGameObject("Holder", &stand->GetTransform());
    GameObject* zone = s.Box("Zone", {10, 0, 0}, {2, 1, 2}, true);
    zone->GetTransform().SetParent(&holder->GetTransform());
    GameObject* far = scene.CreateGameObject("Far");
    far->GetTransform().SetPosition({30, 0, 0});
    s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(100);  // the ball rests, Box2D lets it sleep
    EXPECT_EQ(s.journal.Count("TriggerEnter"), 0);
    stand->GetTransform().SetPosition({0.5f, 0, 0});
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerEnter Zone"), 1);
    holder->GetTransform().SetParent(&far->GetTransform(), false);
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerExit Zone"), 1);
    far->GetTransform().SetPosition({0, 0, 0});
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerEnter Zone"), 2);
}

TEST(Trigger, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    PhysicsScene s;
    s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    GameObject* ball = s.Ball("Ball", {-6, 0, 0}, 0.2f, {5, 0, 0});
    // A trigger one unit ahead of the body, on a child.
    GameObject* sensor = s.GetScene().CreateGameObject("Sensor", &ball->GetTransform());
    sensor->GetTransform().SetLocalPosition({1, 0, 0});
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetTrigger(true);
    sensor->AddComponent<Listener>(&s.journal);
    EXPECT_EQ(sphere->AttachedRigidbody(), ball->GetComponent<Rigidbody>());
    s.Steps(200);
    // The child enters about ten steps before the body's own circle.
    int sensorEnter = FirstStep(s.journal, "Zone.L TriggerEnter Sensor");
    int ballEnter = FirstStep(s.journal, "Zone.L TriggerEnter Ball");
    ASSERT_GT(sensorEnter, 0);
    EXPECT_NEAR(ballEnter - sensorEnter, 10, 1);
    // The body's object hears both its own circle and the child's: two enters in all.
    EXPECT_EQ(s.journal.Count("Ball.L TriggerEnter Zone"), 2);
    EXPECT_EQ(s.journal.Count("Sensor.L TriggerEnter Zone"), 1);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerEnter Sensor"), 1);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerEnter Ball"), 1);
}

// Switching a collider between trigger and solid at run time.
TEST(Trigger, SwitchingToSolidStopsBodiesAndBackLetsThemPass) {
    PhysicsScene s;
    GameObject* gate = s.Box("Gate", {0, 0, 0}, {1, 1, 4}, true);
    auto* gateCollider = gate->GetComponent<BoxCollider>();
    GameObject* ball = s.Ball("Ball", {-3, 0, 0}, 0.5f, {5, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    auto keepPushing = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            rb->SetVelocity({5, 0, 0});
            s.Steps(1);
        }
    };
    // As a trigger the gate lets the ball through.
    keepPushing(60);
    EXPECT_GT(ball->GetTransform().Position().x, 2.0f);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerExit Gate"), 1);

    // Solid, it stops the ball: back at -3 and pushing on, the ball comes to rest against it.
    ball->GetTransform().SetPosition({-3, 0, 0});
    gateCollider->SetTrigger(false);
    keepPushing(60);
    float x = ball->GetTransform().Position().x;
    EXPECT_LT(x, -0.9f);
    EXPECT_GT(x, -1.1f);  // resting against the face at x = -0.5
    EXPECT_EQ(s.journal.Count("Ball.L CollisionEnter Gate"), 1);
    EXPECT_EQ(s.journal.Count("Gate.L CollisionEnter Ball"), 1);

    // Back to a trigger while touching: the contact ends, the trigger pair begins, the ball passes.
    gateCollider->SetTrigger(true);
    keepPushing(60);
    EXPECT_GT(ball->GetTransform().Position().x, 2.0f);
    EXPECT_EQ(s.journal.Count("Ball.L CollisionExit Gate"), 1);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerEnter Gate"), 2);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerExit Gate"), 2);
}

TEST(Trigger, SwitchingWhileOverlappingRaisesExitsOnBothSides) {
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {0, 0, 0}, {4, 1, 4}, true);
    s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(2);
    ASSERT_EQ(s.journal.Count("TriggerEnter"), 2);
    zone->GetComponent<BoxCollider>()->SetTrigger(false);
    s.Steps(1);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerExit Ball"), 1);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerExit Zone"), 1);
    // The solid box now pushes the ball out and reports the contact.
    EXPECT_EQ(s.journal.Count("Ball.L CollisionEnter Zone"), 1);
}

// Handlers may change the world: here the zone destroys whatever enters it.
class Destroyer : public Component {
protected:
    void OnTriggerEnter(Collider& other) override { GetScene().Destroy(other.gameObject()); }
};

TEST(Trigger, HandlersMayDestroyWhatTheyTouch) {
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    zone->AddComponent<Destroyer>();
    s.Ball("A", {0, 0, 0.2f}, 0.3f);
    s.Ball("B", {0, 0, -0.2f}, 0.3f);
    s.Steps(3);
    EXPECT_EQ(s.GetScene().Find("A"), nullptr);
    EXPECT_EQ(s.GetScene().Find("B"), nullptr);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerExit A"), 1);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerExit B"), 1);
    EXPECT_EQ(s.World().TriggerPairCount(), 0u);
    EXPECT_EQ(s.World().ColliderCount(), 1u);
}

TEST(Trigger, TurnedBoxLiesAlongItsHeading) {
    // A 4 x 0.5 box turned by 90 degrees runs along z: it holds (0, 1.5) and not (1.5, 0).
    PhysicsScene s;
    GameObject* bar = s.Box("Bar", {0, 0, 0}, {4, 1, 0.5f}, true);
    bar->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    s.Ball("AlongZ", {0, 0, 1.5f}, 0.1f);
    s.Ball("AlongX", {1.5f, 0, 0}, 0.1f);
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Bar.L TriggerEnter AlongZ"), 1);
    EXPECT_EQ(s.journal.Count("Bar.L TriggerEnter AlongX"), 0);
}
