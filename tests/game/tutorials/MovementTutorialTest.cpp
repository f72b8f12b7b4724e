/*
 * Checks the tutorial step that waits for the player to use the joystick. The tests send joystick
 * events through the hub while the harness advances the clock, because the step measures how long
 * a single drag lasts. It ends during the drag, as soon as that time is greater than
 * requiredDragToFinish, and tutorialIndex then goes from 0 to 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/tutorials/MovementTutorial.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

// The movement step first, a stand-in after it; drags of more than half a second complete it.
class MovementTutorialTest : public ::testing::Test {
protected:
    MovementTutorialTest() {
        step = scene.AddStep<MovementTutorial>("Movement");
        next = scene.Steps(1)[0];
        hand = MakeJoystickHand(scene.GetScene());
        // The hint is the hand's parent. It starts hidden, so that finding it active later proves
        // that the step switched it on.
        hint = &hand->GetTransform().Parent()->GetGameObject();
        hint->SetActive(false);
        step->movementTipAnimation.Reset(hand);
        step->requiredDragToFinish = 0.5f;
        scene.SetEnabledObjects(*step, {hint});
    }
    bool Done() const { return scene.tutorialDB->tutorialIndex == 1; }
    // Every physics step of a drag: 0.02 s of real time, then the hub's update.
    void Drag(double seconds) {
        // The margin of 1e-9 keeps rounding in t from adding a step: 0.4 s gives 20 updates, 0.12
        // s gives 6.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            // The clock moves before the update is sent, so each update already counts its own
            // 0.02 s.
            scene.harness.Step(0.02f);
            scene.hub->HandleUpdateJoystickDrag({1, 0});
        }
    }

    TutorialScene scene;
    MovementTutorial* step = nullptr;
    StandInStep* next = nullptr;
    TutorialJoystickHandler* hand = nullptr;
    engine::GameObject* hint = nullptr;
};

TEST_F(MovementTutorialTest, ANewGameStartsWithTwentyCoinsAndTheHandUntilTheStickIsTouched) {
    scene.playerDB->coins.SetValue(500);
    scene.StartTutorials();
    EXPECT_EQ(scene.playerDB->coins.Value(), 20) << "the step sets the wallet, also over a larger one";
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_TRUE(hand->IsAnimating());

    scene.harness.StepSeconds(1);
    scene.hub->HandleJoystickActivation();
    EXPECT_FALSE(hand->IsAnimating());
    EXPECT_FALSE(hint->ActiveSelf()) << "the whole hint goes on the first touch";
    EXPECT_EQ(hand->handImage->Alpha(), 0);
    EXPECT_FALSE(Done()) << "touching is not yet moving";
}

TEST(MovementTutorial, OnlyADragLongerThanTheRequiredTimeCompletesTheStep) {
    // Steps of sizes the clock adds exactly, so that 2 x 0.25 is exactly the required time.
    struct Case {
        float step;
        int steps;
        bool done;
    };
    // The totals are 0.25, 0.5 and 0.53125 s against a limit of 0.5, and only the last is greater.
    // 0.265625 is 17/64, which a float holds exactly.
    for (const Case& c : {Case{0.125f, 2, false}, Case{0.25f, 2, false}, Case{0.265625f, 2, true}}) {
        SCOPED_TRACE(c.step * static_cast<float>(c.steps));
        // A finished step moves the index on, so each case needs its own scene. No hand is
        // attached here; the drag is timed without one.
        TutorialScene fresh;
        auto* movement = fresh.AddStep<MovementTutorial>("Movement");
        fresh.Steps(1);
        movement->requiredDragToFinish = 0.5f;
        fresh.StartTutorials();
        fresh.harness.StepSeconds(2);  // standing still before the drag counts for nothing

        fresh.hub->HandleStartJoystickDrag();
        for (int i = 0; i < c.steps; ++i) {
            fresh.harness.Step(c.step);
            fresh.hub->HandleUpdateJoystickDrag({0, 1});
        }
        EXPECT_EQ(fresh.tutorialDB->tutorialIndex == 1, c.done) << "during the drag, before its end";
        fresh.hub->HandleEndJoystickDrag();
        EXPECT_EQ(fresh.tutorialDB->tutorialIndex == 1, c.done) << "at the drag's end";
    }
}

TEST_F(MovementTutorialTest, LiftingTheFingerStartsTheDragTimeAgain) {
    scene.StartTutorials();
    scene.hub->HandleStartJoystickDrag();
    Drag(0.4);
    scene.hub->HandleEndJoystickDrag();
    scene.harness.Step(0.3f);
    scene.hub->HandleStartJoystickDrag();
    // Added up, the two drags last 0.8 s, so a step that summed them would be done by now.
    Drag(0.4);
    EXPECT_FALSE(Done()) << "two short drags are not one long one";
    // The second drag alone now lasts 0.52 s.
    Drag(0.12);
    EXPECT_TRUE(Done());
}

TEST_F(MovementTutorialTest, LeavingTheStepStopsTheHandAndItsListening) {
    // One count serves for all four callbacks below, which relies on their having equally many
    // subscribers before the start.
    const size_t before = scene.hub->UpdateJoystickDragCallback.SubscriberCount();
    scene.StartTutorials();
    scene.hub->HandleStartJoystickDrag();
    Drag(0.6);
    ASSERT_TRUE(Done());
    EXPECT_EQ(scene.controller->CurrentTutorial(), next);
    EXPECT_FALSE(hand->IsAnimating());
    EXPECT_FALSE(hint->ActiveSelf());
    for (size_t count : {scene.hub->UpdateJoystickDragCallback.SubscriberCount(),
                         scene.hub->StartJoystickDragCallback.SubscriberCount(),
                         scene.hub->EndJoystickDragCallback.SubscriberCount(),
                         scene.hub->JoystickActivated.SubscriberCount()})
        EXPECT_EQ(count, before);
    // The wallet is the player's from now on.
    scene.playerDB->coins.SetValue(35);
    // A step still listening would react to this 0.6 s drag, and one started again would set the
    // wallet back to 20.
    scene.hub->HandleStartJoystickDrag();
    Drag(0.6);
    scene.hub->HandleEndJoystickDrag();
    EXPECT_EQ(scene.tutorialDB->tutorialIndex, 1);
    EXPECT_EQ(scene.playerDB->coins.Value(), 35);
}

}  // namespace
}  // namespace magicshop::tutorials_test
