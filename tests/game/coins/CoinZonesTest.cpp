/*
 * Moves bodies in and out of trigger volumes and checks when coins start and stop flowing.
 * PlayerCoinSenderZone passes enter and leave on to the stack it is given, naming the player's
 * aggregator as receiver, while CoinsSenderZoneTest owns a sender and pays any receiver inside. A
 * body touches a zone with two colliders, so a visit has to last from the first one in to the last
 * one out. Overlaps are noticed as the harness steps, so each move is followed by some stepped
 * time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/coins/CoinsSenderZoneTest.h"
#include "game/coins/PlayerCoinAggregator.h"
#include "game/coins/PlayerCoinSenderZone.h"
#include "tests/game/coins/CoinFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::coins_test;

namespace {

using Call = RecordingSender::Call;

// The box is 2 wide and deep, so a zone at the origin spans -1 to 1 in x and z. The positions used
// in the tests depend on this size.
GameObject* Volume(CoinScene& s, const std::string& name, Vector3 at) {
    GameObject* object = s.GetScene().CreateGameObject(name);
    object->GetTransform().SetPosition(at);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize({2, 1, 2});
    box->SetTrigger(true);
    return object;
}

// A moving body with a solid shape and, on a child, a trigger volume of its own: both touch
// every zone it walks into.
GameObject* Body(CoinScene& s, Vector3 at) {
    GameObject* body = s.GetScene().CreateGameObject("Body");
    body->GetTransform().SetPosition(at);
    // Kinematic, so physics does not push the body about and it stays where the tests put its
    // transform.
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    body->AddComponent<SphereCollider>()->SetRadius(0.3f);
    GameObject* reach = s.GetScene().CreateGameObject("Reach", body->transform());
    auto* sphere = reach->AddComponent<SphereCollider>();
    sphere->SetRadius(0.6f);
    sphere->SetTrigger(true);
    return body;
}

}  // namespace

TEST(PlayerCoinSenderZone, TheStackSendsToThePlayerFromItsFirstColliderInToItsLastOut) {
    CoinScene s(0.02f);
    auto* stack = s.GetScene().CreateGameObject("Stack")->AddComponent<RecordingSender>();
    GameObject* zoneObject = Volume(s, "PickUp", {0, 0, 0});
    auto* zone = zoneObject->AddComponent<PlayerCoinSenderZone>();
    zone->coinStorageZone = stack;
    GameObject* body = Body(s, {-5, 0, 0});
    auto* player = body->AddComponent<PlayerCoinAggregator>();
    GameObject* stranger = Body(s, {5, 0, 0});  // no coin aggregator: ignored

    s.harness.StepSeconds(0.1);
    // The reach extends to -1.3 + 0.6 = -0.7, inside the box face at -1, while the solid sphere
    // ends at -1.3 + 0.3 = -1.
    body->GetTransform().SetPosition({-1.3f, 0, 0});  // only the reach touches
    s.harness.StepSeconds(0.1);
    body->GetTransform().SetPosition({0, 0, 0});  // both colliders inside
    stranger->GetTransform().SetPosition({0.5f, 0, 0});
    s.harness.StepSeconds(0.1);
    // Two colliders have entered by now, yet there is one start. The stranger standing inside adds
    // no call either.
    EXPECT_EQ(stack->calls, (std::vector<Call>{{"start", player}}));

    body->GetTransform().SetPosition({-1.3f, 0, 0});  // the solid shape left, the reach did not
    s.harness.StepSeconds(0.1);
    EXPECT_EQ(stack->calls.size(), 1u);
    body->GetTransform().SetPosition({-5, 0, 0});
    s.harness.StepSeconds(0.1);
    EXPECT_EQ(stack->calls, (std::vector<Call>{{"start", player}, {"stop", player}}));
}

TEST(PlayerCoinSenderZone, DisablingTheZoneStopsTheSendToThoseInside) {
    CoinScene s(0.02f);
    auto* stack = s.GetScene().CreateGameObject("Stack")->AddComponent<RecordingSender>();
    auto* zone = Volume(s, "PickUp", {0, 0, 0})->AddComponent<PlayerCoinSenderZone>();
    zone->coinStorageZone = stack;
    auto* player = Body(s, {0, 0, 0})->AddComponent<PlayerCoinAggregator>();
    s.harness.StepSeconds(0.1);
    ASSERT_EQ(stack->calls.size(), 1u);
    // The stop is checked with no step in between, so it must be sent while the zone is being
    // switched off; no leave would be noticed on a disabled volume in time.
    zone->gameObject()->SetActive(false);
    EXPECT_EQ(stack->calls, (std::vector<Call>{{"start", player}, {"stop", player}}));
    zone->gameObject()->SetActive(true);
    s.harness.StepSeconds(0.1);
    EXPECT_EQ(stack->calls.size(), 3u) << "back on, the player inside is noticed again";
}

TEST(PlayerCoinSenderZone, AStackThatSendsNoCoinsIsReported) {
    CoinScene s(0.02f);
    auto* zone = Volume(s, "PickUp", {0, 0, 0})->AddComponent<PlayerCoinSenderZone>();
    // The field accepts any component, so a wrong one shows up only when the zone looks for a coin
    // sender on it. This one can receive coins but not send them.
    zone->coinStorageZone = s.GetScene().CreateGameObject("NotAStack")->AddComponent<ReceiverComponent>();
    Body(s, {0, 0, 0})->AddComponent<PlayerCoinAggregator>();
    s.harness.StepSeconds(0.1);
    EXPECT_EQ(s.harness.GetLog().Count(LogLevel::Warning, PlayerCoinSenderZone::NoCoinStorage), 1);
}

TEST(CoinsSenderZoneTest, GivesCoinsToAnyReceiverInsideUntilItLeaves) {
    CoinScene s(0.02f);
    GameObject* zoneObject = Volume(s, "Fountain", {0, 0, 0});
    auto* fountain = zoneObject->AddComponent<CoinsSenderZoneTest>();
    fountain->config = Cadence(0.1f, 0, 0.1f);
    fountain->coinSpawnCenter = s.Point("Spawn", {0, 2, 0});
    GameObject* body = Body(s, {-5, 0, 0});
    auto* receiver = body->AddComponent<ReceiverComponent>();

    s.harness.StepSeconds(0.1);
    // The sender is created by the component itself, so it may be asked for only after the scene
    // has run.
    ASSERT_NE(fountain->Sender(), nullptr) << "made when the scene starts";
    EXPECT_TRUE(receiver->times.empty());
    body->GetTransform().SetPosition({0, 0, 0});
    s.harness.StepSeconds(0.5);
    size_t inside = receiver->times.size();
    // At one coin per 0.1 s, half a second yields about five. The range allows for the frame in
    // which the entry is noticed and for rounding to 0.02 s frames.
    EXPECT_GE(inside, 4u);
    EXPECT_LE(inside, 6u);
    // ReceiverComponent keeps its coins without moving them, so the first one still stands where
    // it was made.
    EXPECT_EQ(receiver->coins.front()->CoinTransform()->Position(), (Vector3{0, 2, 0}))
        << "made at the spawn";
    body->GetTransform().SetPosition({-5, 0, 0});
    // Gives the zone time to notice the exit before the count is taken; the full second after it
    // must then add nothing.
    s.harness.StepSeconds(0.1);
    size_t left = receiver->times.size();
    s.harness.StepSeconds(1.0);
    EXPECT_EQ(receiver->times.size(), left) << "no coins once it has left";
}
