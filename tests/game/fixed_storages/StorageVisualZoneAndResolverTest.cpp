/*
 * Covers two behaviours driven by something entering and leaving an area. A highlight is scaled up
 * while an actor interacts with its zone and scaled back afterwards, including a reversal halfway.
 * A newly placed object starts as a trigger and turns solid once its resolve time has passed and
 * no marked player is inside; the resolver then removes itself. The helpers build their objects
 * inactive where settings have to be in place before the components wake.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/DeferredCollisionResolver.h"
#include "game/player/IDeferredCollisionTarget.h"
#include "game/player/InteractZone.h"
#include "game/player/StorageVisualZone.h"
#include "tests/game/fixed_storages/FixedStorageFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::fixed_test;

namespace {

// What the player carries for deferred-collision volumes.
class MarkedPlayer : public Component, public IDeferredCollisionTarget {
public:
    MarkedPlayer() { RequestFrameCalls(0); }
};

// An actor with neither an object nor a transform. The highlight tests only need one address to
// pass to both the start and the stop call.
class NoActor : public IInteracter {
public:
    GameObject* CacheSceneObject() override { return nullptr; }
    Transform* CacheTransform() override { return nullptr; }
};

// Plain pointers to objects the scene created; the struct owns nothing and is usable only while
// that scene lives. `Scale` reads x alone as the measure of size.
struct Highlight {
    InteractZone* zone = nullptr;
    StorageVisualZone* visual = nullptr;
    Transform* shape = nullptr;
    float Scale() const { return shape->LocalScale().x; }
};

Highlight MakeHighlight(FixedScene& s) {
    GameObject* object = s.GetScene().CreateGameObject("Zone");
    object->SetActive(false);  // set up the editor fields before the visual wakes
    Highlight h;
    h.zone = object->AddComponent<InteractZone>();
    h.shape = s.GetScene().CreateGameObject("Highlight", object->transform())->transform();
    h.visual = object->AddComponent<StorageVisualZone>();
    h.visual->storageZone.Reset(h.zone);
    h.visual->visualZone.Reset(h.shape->gameObject());
    // Activation comes last: the visual has both its zone and its shape by the time it wakes.
    object->SetActive(true);
    return h;
}

// A body with the marker (or without), kinematic, moved by its transform.
GameObject* Walker(FixedScene& s, bool marked, Vector3 at) {
    GameObject* object = s.GetScene().CreateGameObject(marked ? "Player" : "Customer");
    object->GetTransform().SetPosition(at);
    object->AddComponent<Rigidbody>()->SetKinematic(true);
    object->AddComponent<SphereCollider>()->SetRadius(0.3f);
    if (marked) object->AddComponent<MarkedPlayer>();
    return object;
}

// An object appearing at the origin with a trigger collider and a resolver of 2 s.
BoxCollider* Appearing(FixedScene& s) {
    GameObject* object = s.GetScene().CreateGameObject("Station");
    // Inactive during setup, so the resolver wakes with the collider already a trigger and its own
    // 2 s set, not with default values.
    object->SetActive(false);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize({2, 1, 2});
    box->SetTrigger(true);
    object->AddComponent<DeferredCollisionResolver>()->resolveTime = 2.0f;
    object->SetActive(true);
    return box;
}

}  // namespace

// ---- Highlights -------------------------------------------------------------------------------

TEST(StorageVisualZone, GrowsWhileAnActorIsInsideAndShrinksBackWhenItLeaves) {
    FixedScene s;
    Highlight h = MakeHighlight(s);
    NoActor actor;
    h.zone->StartInteracting(&actor);
    s.harness.StepSeconds(0.1);
    // After 0.1 s the size must lie strictly between 1 and 1.2, which rules out an instant jump as
    // well as a highlight that never starts.
    EXPECT_GT(h.Scale(), 1.0f);
    EXPECT_LT(h.Scale(), 1.2f);
    s.harness.StepSeconds(0.15);
    // 0.1 + 0.15 = 0.25 s in total is enough to reach the full 1.2, the target used when
    // `targetScale` is left alone.
    EXPECT_NEAR(h.Scale(), 1.2f, 1e-4f);
    h.zone->StopInteracting(&actor);
    s.harness.StepSeconds(0.25);
    EXPECT_NEAR(h.Scale(), 1.0f, 1e-4f);
}

TEST(StorageVisualZone, ReenteringWhileItShrinksGrowsAgainFromTheCurrentSize) {
    FixedScene s;
    Highlight h = MakeHighlight(s);
    NoActor actor;
    h.zone->StartInteracting(&actor);
    s.harness.StepSeconds(0.25);
    h.zone->StopInteracting(&actor);
    s.harness.StepSeconds(0.1);
    // Taken partway through the shrink, as the two assertions confirm, so the next start really
    // interrupts a running animation.
    float shrinking = h.Scale();
    ASSERT_GT(shrinking, 1.0f);
    ASSERT_LT(shrinking, 1.2f);

    h.zone->StartInteracting(&actor);
    s.harness.Step();
    EXPECT_GE(h.Scale(), shrinking) << "no jump back to 1, and the shrinking has stopped";
    EXPECT_LT(h.Scale(), 1.2f);
    s.harness.StepSeconds(0.25);
    EXPECT_NEAR(h.Scale(), 1.2f, 1e-4f) << "the killed shrink does not finish later";
}

// ---- Deferred collision -----------------------------------------------------------------------

TEST(DeferredCollisionResolver, WithNobodyInsideTheObjectTurnsSolidAfterTheResolveTime) {
    FixedScene s(0.02f);
    GameObject* customer = Walker(s, false, {0, 0, 0});  // an unmarked body does not hold it
    BoxCollider* box = Appearing(s);
    // 1.9 s is just short of the 2 s resolve time; the further 0.2 s below brings the total to 2.1
    // s and crosses it.
    s.harness.StepSeconds(1.9);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_NE(box->GetGameObject().GetComponent<DeferredCollisionResolver>(), nullptr);
    s.harness.StepSeconds(0.2);
    EXPECT_FALSE(box->IsTrigger());
    EXPECT_EQ(box->GetGameObject().GetComponent<DeferredCollisionResolver>(), nullptr) << "it removes itself";
    EXPECT_TRUE(customer->ActiveSelf());
}

TEST(DeferredCollisionResolver, WithThePlayerInsideItStaysPassableUntilThePlayerWalksOut) {
    FixedScene s(0.02f);
    GameObject* player = Walker(s, true, {0, 0, 0});
    BoxCollider* box = Appearing(s);
    // A full second beyond the resolve time, so only the player's presence can be keeping the
    // trigger open.
    s.harness.StepSeconds(3.0);
    EXPECT_TRUE(box->IsTrigger()) << "the player is still inside";
    EXPECT_TRUE(box->GetGameObject().GetComponent<DeferredCollisionResolver>()->IsDetectCollision());

    // The box is 2 units wide and the player's sphere has a radius of 0.3, so at x = 5 the two are
    // far apart and the exit is noticed.
    player->GetTransform().SetPosition({5, 0, 0});
    // The resolve time has already run out, so the object turns solid soon after the exit and no
    // new 2 s wait begins.
    s.harness.StepSeconds(0.1);
    EXPECT_FALSE(box->IsTrigger());
    EXPECT_EQ(box->GetGameObject().GetComponent<DeferredCollisionResolver>(), nullptr);
    s.harness.StepSeconds(0.5);  // the collider turning solid reports nothing that resolves again
}
