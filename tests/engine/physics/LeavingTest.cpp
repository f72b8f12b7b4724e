#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

// Colliders that leave the world (deactivated, disabled, destroyed) end their pairs: the other
// side hears the exit, the leaving side does not.
TEST(Leaving, DeactivatingABodyInsideAZoneRaisesTheZonesExit) {
    PhysicsScene s;
    s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(2);
    ASSERT_EQ(s.journal.Count("TriggerEnter"), 2);
    ball->SetActive(false);
    EXPECT_EQ(s.World().TriggerPairCount(), 0u);
    s.Steps(1);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerExit Ball"), 1);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerExit"), 0);
    EXPECT_EQ(s.journal.Count("2 Zone.L TriggerStay"), 1);
    EXPECT_EQ(s.journal.Count("3 Zone.L TriggerStay"), 0);
    // Back again: a new enter, on both sides.
    ball->SetActive(true);
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerEnter Ball"), 2);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerEnter Zone"), 2);
}

TEST(Leaving, DeactivatingAZoneRaisesTheBodysExit) {
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(2);
    zone->SetActive(false);
    s.Steps(1);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerExit Zone"), 1);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerExit"), 0);
}

TEST(Leaving, DeactivatingAParentTakesTheChildCollidersAlong) {
    PhysicsScene s;
    s.Box("Zone", {0, 0, 0}, {4, 1, 4}, true);
    GameObject* root = s.GetScene().CreateGameObject("Root");
    root->AddComponent<Rigidbody>();
    root->AddComponent<Listener>(&s.journal);
    GameObject* child = s.GetScene().CreateGameObject("Child", &root->GetTransform());
    child->AddComponent<SphereCollider>();
    child->AddComponent<Listener>(&s.journal);
    s.Steps(2);
    ASSERT_EQ(s.journal.Count("Zone.L TriggerEnter Child"), 1);
    root->SetActive(false);
    s.Steps(1);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerExit Child"), 1);
    EXPECT_EQ(s.journal.Count("Child.L TriggerExit"), 0);
    EXPECT_EQ(s.journal.Count("Root.L TriggerExit"), 0);
    EXPECT_EQ(s.World().ColliderCount(), 1u);
    EXPECT_EQ(s.World().BodyCount(), 0u);
}

TEST(Leaving, DisablingTheColliderAloneRaisesTheOtherSidesExit) {
    PhysicsScene s;
    s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(2);
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    s.Steps(1);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerExit Ball"), 1);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerExit"), 0);
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerEnter Ball"), 2);
}

TEST(Leaving, DestroyingRaisesTheExitWithTheDestroyedCollider) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case c : {Case{"deferred", false}, Case{"immediate", true}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
        GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
        s.Steps(2);
        int ballLines = s.journal.Count("Ball.L");
        if (c.immediate)
            s.GetScene().DestroyImmediate(ball);
        else
            s.GetScene().Destroy(ball);
        s.Steps(1);
        // The exit names the destroyed object (its name is still readable in the handler); the
        // destroyed side hears nothing more, and the stays end.
        EXPECT_EQ(s.journal.Count("Zone.L TriggerExit Ball"), 1);
        EXPECT_EQ(s.journal.Count("Ball.L"), ballLines);
        EXPECT_EQ(s.World().ColliderCount(), 1u);
        int stays = s.journal.Count("TriggerStay");
        s.Steps(2);
        EXPECT_EQ(s.journal.Count("TriggerStay"), stays);
    }
}

TEST(Leaving, DestroyedWithinAFrameOfSeveralStepsLeavesAtTheNextStep) {
    // A frame of three physics steps; the body is destroyed from a FixedUpdate of the first one.
    PhysicsScene s;
    s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(2);
    struct Killer : Component {
        GameObject* victim = nullptr;
        void FixedUpdate() override {
            if (victim) GetScene().Destroy(victim);
            victim = nullptr;
        }
    };
    GameObject* k = s.GetScene().CreateGameObject("Killer");
    auto* killer = k->AddComponent<Killer>();
    s.harness.Step(0.02f);  // the killer starts
    killer->victim = ball;
    s.journal.lines.clear();
    s.harness.Step(0.06f);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerExit Ball"), 1);
    EXPECT_EQ(s.journal.Count("TriggerStay"), 0);
}

TEST(Leaving, ObjectTurnedOffAndOnBetweenStepsHearsOnlyTheNewEnter) {
    // A pooled object handed out again at once: what it knew before it went off was dropped by
    // its own components, so it must not hear the exit of its old pair.
    PhysicsScene s;
    s.Box("Zone", {0, 0, 0}, {2, 1, 2}, true);
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Steps(2);
    ball->SetActive(false);
    ball->SetActive(true);
    s.Steps(1);
    EXPECT_EQ(s.journal.Matching("3 "),
              (std::vector<std::string>{"3 Zone.L TriggerExit Ball", "3 Zone.L TriggerEnter Ball",
                                        "3 Ball.L TriggerEnter Zone", "3 Zone.L TriggerStay Ball",
                                        "3 Ball.L TriggerStay Zone"}));
}
