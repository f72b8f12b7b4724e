/*
 * Checks the hub through which game code raises joystick, tutorial and building events. The tests
 * subscribe Listener objects to the hub's callbacks, raise events through the Handle methods and
 * compare the shared list of calls, which records both order and arguments. They also cover
 * changes to the subscriptions, during a raise and between raises, and the hub's registration in
 * MC.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BootstrapFixtures.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/GameEventSystem.h"

using namespace magicshop;
using bootstrap_test::BootstrapTest;

namespace {

class GameEventSystemTest : public BootstrapTest {
protected:
    void SetUp() override {
        // The base set-up drops the MC instance, so it has to come before the hub is added: the
        // hub registers itself there, and the other order would lose that registration.
        BootstrapTest::SetUp();
        hub = harness.GetScene().CreateGameObject("Events")->AddComponent<GameEventSystem>();
    }
    engine::SceneHarness harness;
    GameEventSystem* hub = nullptr;
};

TEST_F(GameEventSystemTest, RaisingWithoutSubscribersDoesNothing) {
    // Messages logged while the scene was set up must not count towards the zero expected below.
    harness.GetLog().Clear();
    hub->HandleStartJoystickDrag();
    hub->HandleUpdateJoystickDrag({0.5f, 0.5f});
    hub->HandleEndJoystickDrag();
    hub->HandleUpdateEndJoystickDrag();
    hub->HandleJoystickActivation();
    hub->HandleTutorialStart();
    hub->HandleTutorialPartComplete(0, "MovementTutorial");
    hub->HandleTutorialComplete();
    hub->HandleBuiltComplete("Shelf");
    EXPECT_EQ(harness.GetLog().Size(), 0u);
}

// A subscriber with member handlers, as game components subscribe.
struct Listener {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    GameEventSystem* hub = nullptr;
    void OnDrag() { calls->push_back(name + ":drag"); }
    void OnDragOnce() {
        calls->push_back(name + ":once");
        // Changes the callback's subscriptions while that same callback is being raised.
        hub->StartJoystickDragCallback.Unsubscribe(this, &Listener::OnDragOnce);
    }
    void OnStep(int index, const std::string& step) {
        calls->push_back(name + ":" + std::to_string(index) + ":" + step);
    }
    void OnMove(engine::Vector2 direction) { calls->push_back(name + ":" + std::to_string(direction.x)); }
};

TEST_F(GameEventSystemTest, SubscribersAreCalledInOrderWithTheArguments) {
    std::vector<std::string> calls;
    Listener a{&calls, "a", hub};
    Listener b{&calls, "b", hub};
    // b subscribes before a, so the expected order follows subscription and not the names or the
    // order of creation.
    hub->TutorialPartCompleteCallback.Subscribe(&b, &Listener::OnStep);
    hub->TutorialPartCompleteCallback.Subscribe(&a, &Listener::OnStep);
    hub->UpdateJoystickDragCallback.Subscribe(&a, &Listener::OnMove);
    hub->HandleTutorialPartComplete(0, "MovementTutorial");
    hub->HandleUpdateJoystickDrag({0.25f, 0});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"b:0:MovementTutorial", "a:0:MovementTutorial", "a:0.250000"}));
}

TEST_F(GameEventSystemTest, AHandlerThatUnsubscribesItselfRunsInThatRaiseOnly) {
    std::vector<std::string> calls;
    Listener a{&calls, "a", hub};
    Listener b{&calls, "b", hub};
    hub->StartJoystickDragCallback.Subscribe(&a, &Listener::OnDragOnce);
    hub->StartJoystickDragCallback.Subscribe(&b, &Listener::OnDrag);
    hub->HandleStartJoystickDrag();
    hub->HandleStartJoystickDrag();
    // The first raise gives a:once and b:drag, so removing a midway must not skip b; the second
    // finds only b.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:once", "b:drag", "b:drag"}));
}

TEST_F(GameEventSystemTest, DoubleSubscriptionsRunTwiceAndUnsubscribeRemovesOne) {
    std::vector<std::string> calls;
    Listener a{&calls, "a", hub};
    Listener b{&calls, "b", hub};
    hub->EndJoystickDragCallback.Subscribe(&a, &Listener::OnDrag);
    hub->EndJoystickDragCallback.Subscribe(&b, &Listener::OnDrag);
    hub->EndJoystickDragCallback.Subscribe(&a, &Listener::OnDrag);
    hub->HandleEndJoystickDrag();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:drag", "b:drag", "a:drag"}));

    calls.clear();
    // The order is a, b, a before this call. Removing the last a leaves a, b, while removing the
    // first would leave b, a, so the expected list shows which one went.
    hub->EndJoystickDragCallback.Unsubscribe(&a, &Listener::OnDrag);  // the most recent one
    Listener stranger{&calls, "s", hub};
    hub->EndJoystickDragCallback.Unsubscribe(&stranger, &Listener::OnDrag);  // never subscribed
    hub->HandleEndJoystickDrag();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:drag", "b:drag"}));
}

TEST_F(GameEventSystemTest, RegistersItselfAndALaterHubReplacesIt) {
    struct Caller {
    } caller;
    GameEventSystem* found = nullptr;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(&caller, found));
    EXPECT_EQ(found, hub);

    // Adding the component is enough to take over the registration; no further call is needed.
    auto* second = harness.GetScene().CreateGameObject("Events2")->AddComponent<GameEventSystem>();
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(&caller, found));
    EXPECT_EQ(found, second);
}

}  // namespace
