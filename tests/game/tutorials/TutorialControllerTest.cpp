/*
 * Drives a TutorialController through its step sequence and checks what it announces, what it
 * saves and when it declines to act. StandInStep objects complete on demand, and one journal in
 * the scene collects their setup and undo calls together with the hub's and the controller's
 * announcements, so a single comparison checks both content and order. Clearing the journal
 * between actions leaves only the effect of the latest one. The saved tutorialIndex links it all:
 * it picks the step to start with and, once it reaches the number of steps, marks the sequence as
 * done.
 */
#include <gtest/gtest.h>

#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

using Journal = std::vector<std::string>;

class TutorialControllerTest : public ::testing::Test {
protected:
    // The level start: Init, then the current step when the sequence is not done.
    void Start() {
        // Init alone writes nothing to the journal; "hub start" appears only when step 0 is set
        // up.
        scene.controller->Init();
        if (!scene.controller->IsTutorialsCompleted())
            scene.controller->SetupTutorial(scene.controller->currentTutorialIndex());
    }

    TutorialScene scene;
};

TEST_F(TutorialControllerTest, ThreeStepsRunInOrderAndReportEachCompletion) {
    auto steps = scene.Steps(3);
    Start();
    EXPECT_EQ(scene.journal, (Journal{"hub start", "setup Step0"}));
    EXPECT_EQ(scene.controller->CurrentTutorial(), steps[0]);

    scene.journal.clear();
    steps[0]->Complete();
    // The hub hears of the finished part before the step is undone, and the next step is set up
    // only after that undo, so two steps never overlap.
    EXPECT_EQ(scene.journal, (Journal{"hub part 0 Step0", "undo Step0", "setup Step1"}));
    EXPECT_EQ(scene.tutorialDB->tutorialIndex, 1);

    scene.journal.clear();
    steps[1]->Complete();
    EXPECT_EQ(scene.journal, (Journal{"hub part 1 Step1", "undo Step1", "setup Step2"}));
    EXPECT_FALSE(scene.controller->IsTutorialsCompleted());

    scene.journal.clear();
    steps[2]->Complete();
    // The last step takes another path: no "hub part 2", just its undo and the two end
    // announcements, the controller's before the hub's.
    EXPECT_EQ(scene.journal, (Journal{"undo Step2", "all completed", "hub complete"}));
    EXPECT_EQ(scene.tutorialDB->tutorialIndex, 3);
    EXPECT_TRUE(scene.controller->IsTutorialsCompleted());
    // The finished step stays current here, whereas a sequence found already done at the start has
    // no current step.
    EXPECT_EQ(scene.controller->CurrentTutorial(), steps[2]);
}

TEST_F(TutorialControllerTest, CompletedStepsNoLongerDriveTheSequence) {
    auto steps = scene.Steps(3);
    Start();
    steps[0]->Complete();
    scene.journal.clear();
    // Step0 completes a second time while Step1 is running; the index must stay at 1, or Step1
    // would be skipped.
    steps[0]->Complete();
    EXPECT_TRUE(scene.journal.empty());
    EXPECT_FALSE(steps[0]->TutorialCompleted.HasSubscribers());
    EXPECT_EQ(scene.tutorialDB->tutorialIndex, 1);

    steps[1]->Complete();
    steps[2]->Complete();
    scene.journal.clear();
    steps[2]->Complete();
    EXPECT_TRUE(scene.journal.empty());
    EXPECT_EQ(scene.tutorialDB->tutorialIndex, 3);
}

TEST_F(TutorialControllerTest, AResumedGameBeginsAtTheSavedStepAndAnnouncesTheStartOnlyAtZero) {
    auto steps = scene.Steps(3);
    // The index has to be in place before Start, which reads it to choose the step.
    scene.tutorialDB->tutorialIndex = 1;
    Start();
    EXPECT_EQ(scene.journal, (Journal{"setup Step1"}));
    EXPECT_EQ(scene.controller->CurrentTutorial(), steps[1]);
    EXPECT_FALSE(steps[0]->TutorialCompleted.HasSubscribers());

    scene.journal.clear();
    steps[1]->Complete();
    EXPECT_EQ(scene.journal, (Journal{"hub part 1 Step1", "undo Step1", "setup Step2"}));
}

TEST_F(TutorialControllerTest, ASingleStepGoesStraightToTheEnd) {
    auto steps = scene.Steps(1);
    Start();
    scene.journal.clear();
    steps[0]->Complete();
    EXPECT_EQ(scene.journal, (Journal{"undo Step0", "all completed", "hub complete"}));
    EXPECT_EQ(scene.tutorialDB->tutorialIndex, 1);
}

TEST_F(TutorialControllerTest, ASequenceAlreadyDoneSetsUpNothing) {
    scene.Steps(2);
    scene.tutorialDB->tutorialIndex = 2;
    Start();
    EXPECT_TRUE(scene.controller->IsTutorialsCompleted());
    EXPECT_TRUE(scene.journal.empty());
    EXPECT_EQ(scene.controller->CurrentTutorial(), nullptr);
}

TEST_F(TutorialControllerTest, CompletionFollowsTheSavedIndexAndTheActiveSwitch) {
    struct Case {
        bool active;
        int savedIndex;
        bool completed;
    };
    scene.Steps(3);
    scene.controller->Init();
    // With three steps, indexes 0 and 2 are still running, 3 is exactly the end and 4 lies beyond
    // it but still counts as done. Switched off, the sequence counts as done at any of the indexes
    // tried.
    for (Case c : {Case{true, 0, false}, Case{true, 2, false}, Case{true, 3, true}, Case{true, 4, true},
                   Case{false, 0, true}, Case{false, 1, true}, Case{false, 3, true}}) {
        scene.controller->isTutorialActive = c.active;
        scene.tutorialDB->tutorialIndex = c.savedIndex;
        EXPECT_EQ(scene.controller->IsTutorialsCompleted(), c.completed)
            << "active " << c.active << ", index " << c.savedIndex;
    }
}

TEST_F(TutorialControllerTest, SwitchedOffTutorialsNeverSetUpAStep) {
    auto steps = scene.Steps(2);
    scene.controller->isTutorialActive = false;
    scene.controller->Init();
    // Called directly because Start would skip it: a switched-off sequence already reports itself
    // completed. This shows that SetupTutorial checks the switch itself.
    scene.controller->SetupTutorial(0);
    EXPECT_TRUE(scene.journal.empty());
    EXPECT_EQ(scene.controller->CurrentTutorial(), nullptr);
    EXPECT_FALSE(steps[0]->TutorialCompleted.HasSubscribers());
}

TEST_F(TutorialControllerTest, SetUpWithoutInitOrWithAMissingStepIsReported) {
    scene.Steps(2);
    scene.controller->SetupTutorial(0);
    EXPECT_EQ(scene.harness.GetLog().Count(engine::LogLevel::Warning, TutorialController::kNotInitialised),
              1);

    scene.controller->Init();
    // Only indexes 0 and 1 exist, so 7 gets a warning naming the index, and no step is touched.
    scene.controller->SetupTutorial(7);
    EXPECT_EQ(
        scene.harness.GetLog().Count(engine::LogLevel::Warning, "TutorialController has no tutorial step 7"),
        1);
    EXPECT_TRUE(scene.journal.empty());
}

TEST_F(TutorialControllerTest, RegistersItselfReplacingAnEarlierController) {
    TutorialController* found = nullptr;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(scene.controller, found));
    EXPECT_EQ(found, scene.controller);
    // Init is not called on either controller, so adding the component is enough to register it.
    // The lookup below still goes through the first controller, yet finds the second.
    auto* second = scene.GetScene().CreateGameObject("Second")->AddComponent<TutorialController>();
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(scene.controller, found));
    EXPECT_EQ(found, second);
}

}  // namespace
}  // namespace magicshop::tutorials_test
