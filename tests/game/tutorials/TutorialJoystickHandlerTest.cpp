/*
 * Plays the tutorial's joystick hand on a simulated clock and samples its position, transparency
 * and sprite at chosen moments of the loop. The hand comes from MakeJoystickHand, whose timings
 * fix every sample time used here. Further tests restart, stop, hide and destroy the hand in
 * mid-loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tweens/TweenManager.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

using engine::Vector2;
using engine::Vector3;

class TutorialJoystickHandlerTest : public ::testing::Test {
protected:
    TutorialJoystickHandlerTest() {
        engine::RegisterEngineComponents();
        harness.GetScene().MakeActive();
        hand = MakeJoystickHand(harness.GetScene());
        image = hand->handImage.Get();
        rect = hand->handlerTransform.Get();
    }
    // The hand's world position; it starts at (110, 100).
    Vector3 At() const { return hand->GetTransform().Position(); }
    // Steps until `t` seconds after the test began.
    void StepTo(double t) { harness.StepSeconds(t - harness.GetClock().Now()); }

    // The clock advances in frames of 0.01 s, fine enough to land inside pauses of 0.1 s. StepTo
    // takes absolute time, so its argument must not lie before the present.
    engine::SceneHarness harness{0.01f};
    TutorialJoystickHandler* hand = nullptr;
    engine::Image* image = nullptr;
    engine::RectTransform* rect = nullptr;
};

// Compares x and y only.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Within a loop the press comes at 0.4 s, and the moves end at 0.7, 1.0, 1.3 and 1.6 s. Each
// target is measured from the start, not from the previous point: left is 110 - 50 = 60, then up
// is (110, 150).
TEST_F(TutorialJoystickHandlerTest, TheHandFadesInPressesDrawsACrossAroundItsStartAndLoops) {
    hand->StartAnimation();
    struct Sample {
        double t;
        Vector3 at;
        float alpha;  // -1: between transparent and opaque
        const char* sprite;
    };
    // Sampled in the pauses, where nothing moves; the second loop repeats the first.
    const std::vector<Sample> samples = {
        {0.05, {110, 100, 0}, 0, "Sprites/Hand"},    // waiting, still transparent
        {0.35, {110, 100, 0}, 1, "Sprites/Hand"},    // faded in, not yet pressed
        {0.45, {110, 100, 0}, 1, "Sprites/HandTap"}, // pressed
        {0.75, {60, 100, 0}, 1, "Sprites/HandTap"},  // left
        {1.05, {110, 150, 0}, 1, "Sprites/HandTap"}, // up
        {1.35, {160, 100, 0}, 1, "Sprites/HandTap"}, // right
        {1.65, {110, 50, 0}, 1, "Sprites/HandTap"},  // down
        {1.80, {110, 50, 0}, -1, "Sprites/Hand"},    // released, fading out
        {2.15, {110, 100, 0}, 0, "Sprites/Hand"},    // back, the next loop waits
        {2.55, {110, 100, 0}, 1, "Sprites/HandTap"},
        {2.85, {60, 100, 0}, 1, "Sprites/HandTap"},
        {4.25, {110, 100, 0}, 0, "Sprites/Hand"},    // the third loop waits
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.t);
        StepTo(sample.t);
        ExpectNear(At(), sample.at);
        // At 1.80 s the fade from 1.7 to 1.9 s is half done; a wide range keeps the check
        // independent of the exact fade curve.
        if (sample.alpha < 0) {
            EXPECT_GT(image->Alpha(), 0.05f);
            EXPECT_LT(image->Alpha(), 0.95f);
        } else {
            EXPECT_NEAR(image->Alpha(), sample.alpha, 1e-3f);
        }
        EXPECT_EQ(image->sprite, sample.sprite);
    }
    EXPECT_TRUE(hand->IsAnimating());
}

TEST_F(TutorialJoystickHandlerTest, StartingAgainRestartsTheLoopFromWhereTheHandRests) {
    hand->StartAnimation();
    StepTo(0.75);
    hand->StartAnimation();  // the first loop ends back at the start, the new one goes round it
    StepTo(0.75 + 0.75);
    // The hand was at x = 60 when restarted. Had the new loop taken that as its centre, left would
    // now be x = 10.
    ExpectNear(At(), {60, 100, 0});
}

TEST_F(TutorialJoystickHandlerTest, StoppingEndsTheLoopAtItsStartTransparent) {
    struct Case {
        bool hard;
        Vector2 anchored;
    };
    // Both stops leave the same world position, so the anchored position is what tells them apart.
    for (const Case& c : {Case{true, {30, 40}}, Case{false, {0, 0}}}) {
        SCOPED_TRACE(c.hard ? "hard stop" : "soft stop");
        hand->StartAnimation();
        // Counted from the present, as the clock has already moved on by the second case.
        StepTo(harness.GetClock().Now() + 1.05);  // up, pressed
        hand->StopAnimation(c.hard);
        EXPECT_FALSE(hand->IsAnimating());
        ExpectNear(At(), {110, 100, 0});
        EXPECT_EQ(image->Alpha(), 0);
        EXPECT_EQ(image->sprite, "Sprites/Hand");
        EXPECT_EQ(rect->AnchoredPosition(), c.anchored) << "only a soft stop puts the hand at its anchor";
        // One more second shows that no leftover animation moves or reveals the hand.
        harness.StepSeconds(1);
        ExpectNear(At(), {110, 100, 0});
        EXPECT_EQ(image->Alpha(), 0);
        // Restores the anchor a soft stop has zeroed, so the cases do not depend on their order.
        rect->SetAnchoredPosition({30, 40});
    }
}

TEST_F(TutorialJoystickHandlerTest, TheLoopWaitsWhileTheHintIsHiddenAndDiesWithTheHand) {
    engine::GameObject& hint = hand->GetTransform().Parent()->GetGameObject();
    hand->StartAnimation();
    StepTo(0.75);  // left
    hint.SetActive(false);
    harness.StepSeconds(1);
    hint.SetActive(true);
    ExpectNear(At(), {60, 100, 0});
    // The hidden second does not count: 0.75 + 0.3 = 1.05 s into the loop, the pause after the
    // move up.
    harness.StepSeconds(0.3);
    ExpectNear(At(), {110, 150, 0});  // it goes on where it stopped: up

    // The whole loop counts as one tween, and it must be gone one frame after its hand is
    // destroyed.
    EXPECT_EQ(harness.GetScene().Tweens().ActiveCount(), 1u);
    harness.GetScene().Destroy(&hand->GetGameObject());
    harness.Step();
    EXPECT_EQ(harness.GetScene().Tweens().ActiveCount(), 0u);
}

TEST_F(TutorialJoystickHandlerTest, StoppingAHandThatNeverMovedChangesNothing) {
    // A soft stop would zero the anchor after a run; with no run before it, (30, 40) stays.
    hand->StopAnimation(false);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(30, 40));
    EXPECT_EQ(image->sprite, "Sprites/Hand");
}

}  // namespace
}  // namespace magicshop::tutorials_test
