/*
 * Checks the path from a joystick source through Joystick and JoystickListener to the callbacks of
 * GameEventSystem. In the JoystickRelay fixture a test sets the stick, advances the scene and
 * compares the names and order of the events in a journal. Relaying begins with Setup; from then
 * on drag events depend on how far the stick is pushed, and activation depends on the press flag.
 * The listener remembers both between steps, in isDetectTouch and cachedJoystcikActivationStatus,
 * so a start, an end or an activation is raised on a change and not on every step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/input/Joystick.h"
#include "engine/input/ScriptSource.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/JoystickListener.h"

using namespace engine;
using namespace magicshop;

namespace {

// A stick the test holds where it wants.
class HeldStick final : public JoystickSource {
public:
    // The time argument is ignored: the state stays until the test changes it, so several physics
    // steps in one frame all see the same stick.
    JoystickState Read(double) override { return state; }
    JoystickState state;
};

// The hub, a joystick driven by a held stick, and a listener between them; one physics step per
// frame. Every hub event is written into a journal.
class JoystickRelay : public ::testing::Test {
protected:
    JoystickRelay() {
        MC::RemoveInstance();
        hub = h.GetScene().CreateGameObject("GameEventSystem")->AddComponent<GameEventSystem>();
        joystick = h.GetScene().CreateGameObject("Joystick")->AddComponent<Joystick>();
        // The fixture keeps its own share of the source, so that a test can change the state after
        // handing it to the joystick and can name it when removing it.
        stick = std::make_shared<HeldStick>();
        joystick->AddSource(stick);
        listener = h.GetScene().CreateGameObject("JoystickListener")->AddComponent<JoystickListener>();
        listener->joystick.Reset(joystick);

        hub->StartJoystickDragCallback.Subscribe(
            std::function<void()>([this] { journal.push_back("Start"); }));
        // This is the one event recorded with its argument. Step() clears the journal but not
        // directions, which therefore gathers the drags of the whole test.
        hub->UpdateJoystickDragCallback.Subscribe(std::function<void(Vector2)>([this](Vector2 d) {
            journal.push_back("Update");
            directions.push_back(d);
        }));
        hub->EndJoystickDragCallback.Subscribe(std::function<void()>([this] { journal.push_back("End"); }));
        // "Rest" in the journal stands for this event, raised on each step where the stick is at
        // rest and no drag has just ended.
        hub->UpdateEndJoystickDragCallback.Subscribe(
            std::function<void()>([this] { journal.push_back("Rest"); }));
        hub->JoystickActivated.Subscribe(std::function<void()>([this] { journal.push_back("Activated"); }));
    }
    ~JoystickRelay() override { MC::RemoveInstance(); }

    // A push counts as pressed unless the test says otherwise, since direction and press are
    // judged separately.
    void Hold(Vector2 direction, bool pressed = true) { stick->state = {direction, pressed}; }
    void Release() { stick->state = {}; }
    // One physics step; the events it raised.
    std::vector<std::string> Step() {
        // Cleared first, so the result holds this step's events alone.
        journal.clear();
        h.Step();
        return journal;
    }
    using Events = std::vector<std::string>;

    SceneHarness h{0.02f};
    GameEventSystem* hub;
    Joystick* joystick;
    std::shared_ptr<HeldStick> stick;
    JoystickListener* listener;
    std::vector<std::string> journal;
    std::vector<Vector2> directions;
};

}  // namespace

TEST_F(JoystickRelay, NothingIsReadBeforeSetup) {
    Hold({1, 0});
    EXPECT_EQ(Step(), Events{});
    // Before Setup even the remembered states stay untouched. Had they followed the stick, the
    // first step afterwards would see no change and raise neither "Start" nor "Activated".
    EXPECT_FALSE(listener->isDetectTouch);
    EXPECT_FALSE(listener->cachedJoystcikActivationStatus);
    listener->Setup(hub);
    EXPECT_TRUE(listener->isSetuped);
    EXPECT_EQ(listener->eventSystem.Get(), hub);
    // The first step after setup sees a stick already pushed and pressed.
    EXPECT_EQ(Step(), (Events{"Start", "Update", "Activated"}));
}

TEST_F(JoystickRelay, ADragStartsUpdatesAndEndsOnce) {
    listener->Setup(hub);
    EXPECT_EQ(Step(), Events{"Rest"});
    EXPECT_EQ(Step(), Events{"Rest"});
    Hold({0.6f, 0.8f});
    EXPECT_EQ(Step(), (Events{"Start", "Update", "Activated"}));  // the first dragged step raises both
    Hold({-1, 0});
    EXPECT_EQ(Step(), Events{"Update"});
    EXPECT_EQ(Step(), Events{"Update"});
    // Three dragged steps, three directions: the first from the starting step, the other two from
    // the steps held at (-1, 0).
    ASSERT_EQ(directions.size(), 3u);
    EXPECT_EQ(directions[0], Vector2(0.6f, 0.8f));
    EXPECT_EQ(directions[2], Vector2(-1, 0));
    EXPECT_TRUE(listener->isDetectTouch);
    Release();
    EXPECT_EQ(Step(), Events{"End"});  // once
    EXPECT_FALSE(listener->isDetectTouch);
    EXPECT_EQ(Step(), Events{"Rest"});  // and resting on every step after
    EXPECT_EQ(Step(), Events{"Rest"});
}

TEST_F(JoystickRelay, StickAtTheSensitivityRests) {
    struct Case {
        float sensitivity;
        Vector2 direction;
        bool dragged;
    };
    // A drag needs a length strictly above the sensitivity. (0.3, 0.4) has the length sqrt(0.09 +
    // 0.16) = 0.5 and rests at 0.5, although its parts add up to 0.7. With a sensitivity of zero,
    // accepting equality would make a released stick drag forever.
    const Case cases[] = {
        {0.1f, {0.1f, 0}, false},  // exactly at the sensitivity: resting
        {0.1f, {0, -0.1f}, false}, {0.1f, {0.05f, 0}, false},   {0.1f, {0.1001f, 0}, true},  // just above
        {0.5f, {0.5f, 0}, false},  {0.5f, {0.3f, 0.4f}, false},  // length exactly 0.5
        {0.5f, {0.6f, 0}, true},   {0.0f, {0, 0}, false},        // a released stick never drags
        {0.0f, {0.01f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sensitivity << " (" << c.direction.x << ", " << c.direction.y << ")");
        listener->joystickSensitivity = c.sensitivity;
        // Each case has to begin at rest; a drag left over from the one before would give "End" or
        // a bare "Update" instead.
        listener->isDetectTouch = false;
        listener->Setup(hub);
        Hold(c.direction);
        Events events = Step();
        if (c.dragged) {
            // Only the leading events are compared, because a new press adds "Activated" after
            // them. at() throws if an event is missing.
            EXPECT_EQ(events.at(0), "Start");
            EXPECT_EQ(events.at(1), "Update");
        } else {
            EXPECT_EQ(events.at(0), "Rest");
            EXPECT_FALSE(listener->isDetectTouch);
        }
        Release();
        // This step lets the listener see the release, so the next case starts with a new press.
        Step();
    }
}

TEST_F(JoystickRelay, PressWithoutMovingActivatesOnceAndKeepsResting) {
    listener->Setup(hub);
    Hold({0.05f, 0});  // pressed, inside the dead zone
    // The drag part of a step comes before the press part, hence "Rest" ahead of "Activated".
    EXPECT_EQ(Step(), (Events{"Rest", "Activated"}));
    EXPECT_EQ(Step(), Events{"Rest"});
    EXPECT_EQ(Step(), Events{"Rest"});
    EXPECT_TRUE(listener->cachedJoystcikActivationStatus);
    Release();
    // Letting go raises no event of its own. It only clears the remembered press, and that is what
    // allows the next activation.
    EXPECT_EQ(Step(), Events{"Rest"});
    EXPECT_FALSE(listener->cachedJoystcikActivationStatus);
    // A new press is a new activation.
    Hold({}, true);
    EXPECT_EQ(Step(), (Events{"Rest", "Activated"}));
}

TEST_F(JoystickRelay, ActivationFollowsThePressNotTheDrag) {
    listener->Setup(hub);
    Hold({1, 0});
    EXPECT_EQ(Step(), (Events{"Start", "Update", "Activated"}));
    // Pulled back into the dead zone while still pressed: the drag ends, no new activation.
    Hold({0, 0.05f});
    EXPECT_EQ(Step(), Events{"End"});
    Hold({0, 1});
    // The stick was never released in between, so the remembered press still holds: the drag
    // starts again without an "Activated".
    EXPECT_EQ(Step(), (Events{"Start", "Update"}));
}

TEST_F(JoystickRelay, RelaysEveryPhysicsStepOfAFrame) {
    listener->Setup(hub);
    Hold({1, 0});
    // The fixture's Step() always advances by its fixed frame, so the journal is cleared by hand
    // and the harness is stepped directly: 0.06 / 0.02 gives three physics steps.
    journal.clear();
    h.Step(0.06f);  // three physics steps in one frame
    EXPECT_EQ(journal, (Events{"Start", "Update", "Activated", "Update", "Update"}));
}

TEST_F(JoystickRelay, MissingJoystickIsReportedOnceAndRelaysNothing) {
    listener->joystick.Reset();
    listener->Setup(hub);
    Hold({1, 0});
    EXPECT_EQ(Step(), Events{});
    // The second step must stay silent, or the warning would repeat on every physics step.
    EXPECT_EQ(Step(), Events{});
    EXPECT_EQ(h.GetLog().Count(LogLevel::Warning,
                               "JoystickListener has no joystick; joystick events are not relayed"),
              1);
    // A destroyed joystick is missing too.
    SceneHarness other;
    JoystickListener* l = other.GetScene().CreateGameObject("L")->AddComponent<JoystickListener>();
    Joystick* j = other.GetScene().CreateGameObject("J")->AddComponent<Joystick>();
    // The reference is set and never reset here; destroying the object behind it has to give the
    // same warning. A harness of its own brings an empty log, so the count starts from zero.
    l->joystick.Reset(j);
    l->Setup(nullptr);
    other.GetScene().DestroyImmediate(j->gameObject());
    other.Step(0.02f);
    EXPECT_EQ(other.GetLog().Count(LogLevel::Warning,
                                   "JoystickListener has no joystick; joystick events are not relayed"),
              1);
}

TEST_F(JoystickRelay, HubWithoutSubscribersOrNoHubRaisesNothingAndLogsNothing) {
    SceneHarness quiet(0.02f);
    GameEventSystem* bare = quiet.GetScene().CreateGameObject("Hub")->AddComponent<GameEventSystem>();
    Joystick* j = quiet.GetScene().CreateGameObject("J")->AddComponent<Joystick>();
    auto held = std::make_shared<HeldStick>();
    j->AddSource(held);
    JoystickListener* l = quiet.GetScene().CreateGameObject("L")->AddComponent<JoystickListener>();
    l->joystick.Reset(j);
    l->Setup(bare);
    held->state = {{1, 0}, true};
    quiet.Step();
    // The flag shows that the drag was handled although nobody listened, so an empty callback does
    // not stop the step.
    EXPECT_TRUE(l->isDetectTouch);
    // Without a hub the listener still follows the stick.
    l->Setup(nullptr);
    held->state = {};
    quiet.Step();
    // The end of the drag falls in a step without a hub: there is nothing to notify, but the
    // remembered state must still change.
    EXPECT_FALSE(l->isDetectTouch);
    EXPECT_EQ(quiet.GetLog().Size(), 0u);
}

TEST_F(JoystickRelay, ScriptedStickDrivesTheRelay) {
    // The autopilot's path: a script on the joystick, read by the relay every physics step.
    auto script = std::make_shared<ScriptSource>();
    // The held stick is taken out, leaving the script as the joystick's only source.
    joystick->RemoveSource(stick.get());
    joystick->AddSource(script);
    listener->Setup(hub);
    script->Hold({0, 1}, 0.05);  // frames at 0.02, 0.04 and 0.06 s
    journal.clear();
    // The first three frames drag, the fourth finds the script over and raises "End", and the
    // fifth rests.
    h.StepFrames(5);
    EXPECT_EQ(journal, (Events{"Start", "Update", "Activated", "Update", "Update", "End", "Rest"}));
}
