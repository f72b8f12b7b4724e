#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/math/Mathf.h"

using namespace engine;
using namespace physics_test;

TEST(Rigidbody, VelocityMovesTheTransformOnTheFloorOnly) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {1, 0.7f, 2}, 0.5f, {1, 9, -2});
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->Velocity(), Vector3(1, 0, -2));  // y is not a floor direction
    s.Steps(50);                                   // one second
    Vector3 p = ball->GetTransform().Position();
    EXPECT_NEAR(p.x, 2, 1e-4);
    EXPECT_NEAR(p.y, 0.7f, 1e-6);  // the height stays as code set it
    EXPECT_NEAR(p.z, 0, 1e-4);
    rb->SetVelocity({});
    s.Steps(10);
    EXPECT_NEAR(ball->GetTransform().Position().x, 2, 1e-4);
}

TEST(Rigidbody, AngularVelocityTurnsTheHeading) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetFreezeRotation(false);
    rb->SetAngularDrag(0);
    // Tilted a little about x: the tilt must survive the turning.
    ball->GetTransform().SetRotation(Quaternion::Euler(10, 0, 0));
    rb->SetAngularVelocity({0, Mathf::PI / 2, 0});
    EXPECT_NEAR(rb->AngularVelocity().y, Mathf::PI / 2, 1e-6);
    s.Steps(50);  // a quarter turn: +z now looks along +x
    Vector3 e = ball->GetTransform().EulerAngles();
    EXPECT_NEAR(e.y, 90, 0.1);
    EXPECT_NEAR(e.x, 10, 0.1);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0, 1e-5);
}

TEST(Rigidbody, FrozenRotationIgnoresTurningButFollowsCode) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetAngularVelocity({0, 3, 0});
    EXPECT_EQ(rb->AngularVelocity().y, 0);
    s.Steps(10);
    EXPECT_NEAR(ball->GetTransform().EulerAngles().y, 0, 1e-4);
    // Turning the transform turns the body: a box collider ahead of it now lies along +x.
    ball->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* nose = s.GetScene().CreateGameObject("Nose", &ball->GetTransform());
    nose->GetTransform().SetLocalPosition({0, 0, 2});
    nose->AddComponent<SphereCollider>()->SetTrigger(true);
    s.Box("Marker", {2, 0, 0}, {0.5f, 1, 0.5f}, true);
    s.Steps(2);
    EXPECT_NEAR(ball->GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(s.journal.Count("Ball.L TriggerEnter Marker"), 1);
}

TEST(Rigidbody, CodeThatMovesTheTransformPlacesTheBody) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f, {1, 0, 0});
    s.Steps(10);
    ball->GetTransform().SetPosition({5, 1, 5});
    s.Steps(10);
    Vector3 p = ball->GetTransform().Position();
    EXPECT_NEAR(p.x, 5.2f, 1e-4);  // carried on from the new place with its velocity
    EXPECT_NEAR(p.y, 1, 1e-6);
    EXPECT_NEAR(p.z, 5, 1e-4);
}

TEST(Rigidbody, ScalingAMovingBodyReshapesItsCollider) {
    // The ball rolls past a zone 1.5 m to its side; grown four times on the way it reaches it.
    // Its transform changes every step by its own motion, which the world writes there itself;
    // a change of scale by code must still be seen.
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f, {1, 0, 0});
    s.Box("Zone", {1, 0, 2}, {1, 1, 1}, true);
    s.Steps(10);
    EXPECT_EQ(s.journal.Count("TriggerEnter"), 0);
    ball->GetTransform().SetLocalScale({4, 1, 4});
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Zone.L TriggerEnter Ball"), 1);
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    PhysicsScene s;
    GameObject* pusher = s.Ball("Pusher", {-3, 0, 0}, 0.5f, {}, true);
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    s.Box("Zone", {-1.5f, 0, 3}, {1, 1, 1}, true);
    auto* rb = pusher->GetComponent<Rigidbody>();
    // The transform moves 0.05 per step along +x; the body moves with it at 2.5 per second.
    for (int i = 0; i < 60; ++i) {
        pusher->GetTransform().Translate({0.05f, 0, 0});
        s.Steps(1);
    }
    EXPECT_NEAR(pusher->GetTransform().Position().x, 0, 1e-4);  // nothing pushes it back
    EXPECT_NEAR(rb->Velocity().x, 2.5f, 1e-3);
    EXPECT_GT(ball->GetTransform().Position().x, 0.95f);  // pushed ahead, not overlapped
    EXPECT_EQ(s.journal.Count("Ball.L CollisionEnter Pusher"), 1);
    EXPECT_EQ(s.journal.Count("Pusher.L CollisionEnter Ball"), 1);
    // A kinematic body at rest has no velocity; setting one does not move it.
    s.Steps(2);
    EXPECT_EQ(rb->Velocity(), Vector3());
    rb->SetVelocity({3, 0, 0});
    s.Steps(5);
    EXPECT_NEAR(pusher->GetTransform().Position().x, 0, 1e-4);
    // A long jump of the transform (a warp) places the body at once, into the zone.
    pusher->GetTransform().SetPosition({-1.5f, 0, 3});
    s.Steps(2);
    EXPECT_EQ(s.journal.Count("Pusher.L TriggerEnter Zone"), 1);
}

TEST(Rigidbody, SwitchingToKinematicStopsTheSimulationMovingIt) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f, {1, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    s.Steps(10);
    rb->SetKinematic(true);
    s.Steps(10);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.2f, 1e-4);
    rb->SetKinematic(false);
    rb->SetVelocity({1, 0, 0});
    s.Steps(10);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.4f, 1e-4);
}

TEST(Rigidbody, BodyAddedLaterCarriesTheColliders) {
    PhysicsScene s;
    GameObject* o = s.GetScene().CreateGameObject("Late");
    auto* sphere = o->AddComponent<SphereCollider>();
    o->AddComponent<Listener>(&s.journal);
    s.Box("Zone", {3, 0, 0}, {1, 1, 1}, true);
    s.Steps(1);
    EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);
    auto* rb = o->AddComponent<Rigidbody>();
    EXPECT_EQ(sphere->AttachedRigidbody(), rb);
    rb->SetVelocity({5, 0, 0});
    s.Steps(30);
    EXPECT_EQ(s.journal.Count("Late.L TriggerEnter Zone"), 1);
    // Without the body the collider is static again: it stays where it was left.
    o->GetTransform().SetPosition({-5, 0, 0});
    s.GetScene().DestroyImmediate(rb);
    EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);
    s.Steps(5);
    EXPECT_EQ(o->GetTransform().Position().x, -5);
    EXPECT_EQ(s.journal.Count("Late.L TriggerExit Zone"), 1);
}

TEST(Rigidbody, VelocityIsKeptWhileOutOfTheWorld) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f, {2, 0, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    s.Steps(5);
    ball->SetActive(false);
    EXPECT_EQ(rb->Velocity(), Vector3(2, 0, 0));
    EXPECT_EQ(s.World().BodyCount(), 0u);
    EXPECT_EQ(s.World().ColliderCount(), 0u);
    ball->SetActive(true);
    s.Steps(5);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.4f, 1e-4);
}

namespace {

// A small run with many bodies bumping into each other and into zones, as a text.
std::string RunOfManyBodies() {
    PhysicsScene s;
    for (int i = 0; i < 5; ++i) s.Box("Zone" + std::to_string(i), {i * 2.0f - 4, 0, 0}, {1, 1, 6}, true);
    s.Box("Wall", {6, 0, 0}, {1, 1, 20}, false);
    for (int i = 0; i < 30; ++i) {
        float a = static_cast<float>(i) * 0.7f;
        s.Ball("B" + std::to_string(i), {std::cos(a) * 4, 0, std::sin(a) * 4}, 0.3f,
               {std::sin(a * 3) * 3, 0, std::cos(a * 2) * 3});
    }
    s.Steps(200);
    std::string out;
    for (const auto& l : s.journal.lines) out += l + "\n";
    for (int i = 0; i < 30; ++i) {
        Vector3 p = s.GetScene().Find("B" + std::to_string(i))->GetTransform().Position();
        out += std::to_string(p.x) + "," + std::to_string(p.z) + "\n";
    }
    return out;
}

}  // namespace

TEST(PhysicsWorld, SameInputsGiveTheSameRun) {
    std::string first = RunOfManyBodies();
    std::string second = RunOfManyBodies();
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(first, second);
}

TEST(Rigidbody, ColliderParentedUnderABodyMovesWithIt) {
    PhysicsScene s;
    GameObject* ball = s.Ball("Ball", {0, 0, 0}, 0.5f);
    GameObject* item = s.GetScene().CreateGameObject("Item");
    item->GetTransform().SetPosition({5, 0, 0});
    auto* itemCollider = item->AddComponent<SphereCollider>();
    s.Steps(1);
    EXPECT_EQ(itemCollider->AttachedRigidbody(), nullptr);
    // Carried on the ball's back: part of its body, so it never pushes the ball.
    item->GetTransform().SetParent(&ball->GetTransform(), false);
    item->GetTransform().SetLocalPosition({0, 1, 0.2f});
    s.Steps(1);
    EXPECT_EQ(itemCollider->AttachedRigidbody(), ball->GetComponent<Rigidbody>());
    s.Steps(10);
    EXPECT_EQ(ball->GetTransform().Position(), Vector3(0, 0, 0));
    EXPECT_EQ(s.journal.Count("Collision"), 0);
    // Taken off again, it is a static collider where it was put down.
    item->GetTransform().SetParent(nullptr);
    item->GetTransform().SetPosition({5, 0, 0});
    s.Steps(1);
    EXPECT_EQ(itemCollider->AttachedRigidbody(), nullptr);
}
