/*
 * Checks that the listeners turn the physics contacts of their object into enter and exit events
 * for subscribers. The trigger tests mostly let a ball fly through a zone and compare the noted
 * lines. The collision test uses solid colliders, so its ball is stopped by the wall and has to be
 * sent back to produce an exit. Handlers are lambdas or pairs of an object and a method, and such
 * a pair is also what removes a subscription.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "kit/physics/CollisionListener.h"
#include "kit/physics/TriggerListener.h"

using namespace engine;
using namespace magicshop;

namespace {

// A zone with a trigger volume and a listener, and a ball that crosses it at 5 per second.
struct Crossing {
    // At 5 per second a frame of 0.02 s moves the ball 0.1, so 40 frames take it from x = -2 to x
    // = 2, past the zone at the origin.
    SceneHarness h{0.02f};
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    TriggerListener* listener = nullptr;

    Crossing() {
        zone = h.GetScene().CreateGameObject("Zone");
        zone->AddComponent<BoxCollider>()->SetTrigger(true);
        listener = zone->AddComponent<TriggerListener>();
        ball = h.GetScene().CreateGameObject("Ball");
        ball->GetTransform().SetPosition({-2, 0, 0});
        ball->AddComponent<Rigidbody>()->SetVelocity({5, 0, 0});
        ball->AddComponent<SphereCollider>();
    }
};

// Notes the events of a listener it subscribes to.
struct Notes {
    std::vector<std::string> lines;
    void Enter(Collider& c) { lines.push_back("enter " + c.GetGameObject().Name()); }
    void Exit(Collider& c) { lines.push_back("exit " + c.GetGameObject().Name()); }
};

// The shape of the game's interacters: a subclass that subscribes its own handlers when made.
class SelfSubscriber : public TriggerListener {
public:
    SelfSubscriber() {
        // Subscribing in the constructor puts the handlers in place before the component can
        // receive its first contact.
        TriggerEnterCallback.Subscribe(this, &SelfSubscriber::Entered);
        TriggerExitCallback.Subscribe(this, &SelfSubscriber::Left);
    }
    std::vector<std::string> lines;

private:
    void Entered(Collider& c) { lines.push_back("enter " + c.GetGameObject().Name()); }
    void Left(Collider& c) { lines.push_back("exit " + c.GetGameObject().Name()); }
};

}  // namespace

TEST(TriggerListener, RaisesEnterAndExitOnceWithTheOtherBodysCollider) {
    Crossing c;
    Notes notes;
    Collider* seen = nullptr;
    c.listener->TriggerEnterCallback.Subscribe(&notes, &Notes::Enter);
    c.listener->TriggerExitCallback.Subscribe(&notes, &Notes::Exit);
    // A second handler on the same event; both must be called for this test to pass.
    c.listener->TriggerEnterCallback.Subscribe([&](Collider& other) { seen = &other; });
    c.h.StepFrames(40);
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    // The event carries the collider of the body that entered, not the zone's own.
    EXPECT_EQ(seen, c.ball->GetComponent<SphereCollider>());
}

TEST(TriggerListener, UnsubscribedHandlersHearNothing) {
    Crossing c;
    Notes notes;
    c.listener->TriggerEnterCallback.Subscribe(&notes, &Notes::Enter);
    c.listener->TriggerExitCallback.Subscribe(&notes, &Notes::Exit);
    // Removes the enter handler only. The exit handler of the same object stays subscribed, as the
    // single line below shows.
    c.listener->TriggerEnterCallback.Unsubscribe(&notes, &Notes::Enter);
    c.h.StepFrames(40);
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"exit Ball"}));
}

TEST(TriggerListener, WithoutSubscribersEnteringAndLeavingDoNothing) {
    Crossing c;
    c.h.StepFrames(40);
    // An event without subscribers is a normal case and must not log anything.
    EXPECT_EQ(c.h.GetLog().Size(), 0u);
    EXPECT_GT(c.ball->GetTransform().Position().x, 1.5f);  // it did cross the zone
}

TEST(TriggerListener, SubclassesHearTheirOwnEvents) {
    SceneHarness h(0.02f);
    GameObject* actor = h.GetScene().CreateGameObject("Actor");
    actor->AddComponent<Rigidbody>();
    actor->AddComponent<SphereCollider>()->SetTrigger(true);
    auto* self = actor->AddComponent<SelfSubscriber>();
    GameObject* zone = h.GetScene().CreateGameObject("Zone");
    zone->GetTransform().SetPosition({0.5f, 0, 0});
    zone->AddComponent<BoxCollider>()->SetTrigger(true);
    h.StepFrames(2);
    // The actor stands still, so the exit comes from the zone being switched off and not from
    // movement.
    zone->SetActive(false);
    h.StepFrames(1);
    EXPECT_EQ(self->lines, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST(CollisionListener, RaisesEnterAndExitWithTheCollisionRecord) {
    SceneHarness h(0.02f);
    GameObject* wall = h.GetScene().CreateGameObject("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({1, 1, 10});
    auto* listener = wall->AddComponent<CollisionListener>();
    GameObject* ball = h.GetScene().CreateGameObject("Ball");
    ball->GetTransform().SetPosition({-3, 0, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetVelocity({5, 0, 0});
    ball->AddComponent<SphereCollider>();

    std::vector<std::string> lines;
    listener->CollisionEnterCallback.Subscribe([&](Collision& c) {
        lines.push_back("enter " + c.GetGameObject().Name());
        // These checks run only if the event is raised; the comparison of the lines after the
        // steps makes sure that it was.
        EXPECT_EQ(c.rigidbody(), rb);
        // The ball's approach speed, recorded before the contact stops it.
        EXPECT_NEAR(c.RelativeVelocity().x, 5, 1e-3);
    });
    listener->CollisionExitCallback.Subscribe(
        [&](Collision& c) { lines.push_back("exit " + c.GetGameObject().Name()); });
    h.StepFrames(40);
    // The ball stays in contact with the wall, so there is no exit yet.
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Ball"}));
    rb->SetVelocity({-5, 0, 0});
    // Five frames at 5 per second move the ball 0.5 away, enough to end the contact.
    h.StepFrames(5);
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}
