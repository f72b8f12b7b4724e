/*
 * Checks what solid contact does to bodies and which notifications it raises. Each test builds its
 * own scene, steps it past the moment the shapes could meet, then reads positions from the
 * transforms and enter or exit lines from the journal. The cases are a dynamic ball against a
 * static wall, two dynamic balls, and a kinematic ball against a wall.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

TEST(Collision, BodyHittingAWallStopsAndBothSidesHearEnterAndExit) {
    PhysicsScene s;
    GameObject* wall = s.Box("Wall", {0, 0, 0}, {1, 1, 10}, false);
    GameObject* ball = s.Ball("Ball", {-3, 0, 0}, 0.5f, {5, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    // The wall's near face is at x = -0.5, so a ball of radius 0.5 touches it with its centre at
    // -1. Those 2 units take 0.4 s, about 20 steps; the remaining steps show that lasting contact
    // raises no second enter.
    s.Steps(40);
    EXPECT_NEAR(ball->GetTransform().Position().x, -1, 0.05f);
    EXPECT_EQ(s.journal.Count("Ball.L CollisionEnter Wall"), 1);
    EXPECT_EQ(s.journal.Count("Wall.L CollisionEnter Ball"), 1);
    EXPECT_EQ(s.journal.Count("Trigger"), 0);
    // Seen from the wall the ball came at +5; seen from the ball the wall came at -5.
    EXPECT_NEAR(wall->GetComponent<Listener>()->lastRelativeVelocity.x, 5, 1e-3);
    EXPECT_NEAR(ball->GetComponent<Listener>()->lastRelativeVelocity.x, -5, 1e-3);
    EXPECT_EQ(wall->GetComponent<Listener>()->lastOtherBody, rb);
    EXPECT_EQ(ball->GetComponent<Listener>()->lastOtherBody, nullptr);  // the wall is static

    rb->SetVelocity({-5, 0, 0});
    s.Steps(5);
    EXPECT_EQ(s.journal.Count("Ball.L CollisionExit Wall"), 1);
    EXPECT_EQ(s.journal.Count("Wall.L CollisionExit Ball"), 1);
}

TEST(Collision, TwoDynamicBodiesPushEachOther) {
    PhysicsScene s;
    GameObject* a = s.Ball("A", {-2, 0, 0}, 0.5f, {4, 0, 0});
    GameObject* b = s.Ball("B", {2, 0, 0}, 0.5f, {-4, 0, 0});
    s.Steps(40);
    EXPECT_EQ(s.journal.Count("A.L CollisionEnter B"), 1);
    EXPECT_EQ(s.journal.Count("B.L CollisionEnter A"), 1);
    // Equal masses meeting head on: neither passes the other.
    EXPECT_LT(a->GetTransform().Position().x, b->GetTransform().Position().x);
}

TEST(Collision, KinematicAndStaticNeverCollide) {
    PhysicsScene s;
    s.Box("Wall", {0, 0, 0}, {1, 1, 10}, false);
    GameObject* k = s.Ball("K", {-3, 0, 0}, 0.5f, {}, true);
    // Sixty moves of 0.1 take the centre from -3 to 3, straight through the wall.
    for (int i = 0; i < 60; ++i) {
        k->GetTransform().Translate({0.1f, 0, 0});
        s.Steps(1);
    }
    EXPECT_NEAR(k->GetTransform().Position().x, 3, 1e-3);
    EXPECT_TRUE(s.journal.lines.empty());
}
