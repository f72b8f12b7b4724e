/*
 * Checks that TutorialFinishBuildFocuser points the camera at the current building site once, at
 * the first change to the game view after the tutorials end. The tests complete steps and switch
 * UI states in different orders, then look at the camera and at the remaining event subscribers.
 */
#include <gtest/gtest.h>

#include "game/tutorials/TutorialFinishBuildFocuser.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

// A level start with two tutorial steps, an unpaid station in the queue and the interface; the
// camera has finished any focus of the start before the test acts.
class TutorialFinishBuildFocuserTest : public ::testing::Test {
protected:
    // Steps, station and interface exist before the focuser's Init, which looks up the controller
    // and the interface in the registry. The three seconds at the end let any opening camera focus
    // run out, so a later focus can only come from the test's own actions.
    TutorialFinishBuildFocuserTest() {
        steps = scene.Steps(2);
        scene.Station("Shelf", 10);
        ui = scene.Interface();
        scene.controller->Init();
        scene.controller->SetupTutorial(scene.controller->currentTutorialIndex());
        focuser = std::make_unique<TutorialFinishBuildFocuser>();
        focuser->Init(scene.queue);
        scene.queue->Init();
        scene.queue->SetupBuildingsInQueue();
        scene.harness.StepSeconds(3);
    }
    bool FocusedOnTheSite() const {
        // The focus flag is checked first; the second half needs a station in the queue.
        return scene.camera->isFocusing &&
               scene.camera->TargetCamera()->Follow() == scene.queue->CurrentControllerInQueue()->transform();
    }

    TutorialScene scene;
    std::vector<StandInStep*> steps;
    UIController* ui = nullptr;
    // Declared after the scene and so destroyed before it, while the controller it subscribes to
    // still exists.
    std::unique_ptr<TutorialFinishBuildFocuser> focuser;
};

TEST_F(TutorialFinishBuildFocuserTest, TakesItsCollaboratorsFromTheRegistry) {
    EXPECT_EQ(focuser->tutorialController.Get(), scene.controller);
    EXPECT_EQ(focuser->uiController.Get(), ui);
    EXPECT_EQ(focuser->queue.Get(), scene.queue);
    ASSERT_NE(scene.queue->CurrentControllerInQueue(), nullptr);
    ASSERT_FALSE(scene.camera->isFocusing);
}

TEST_F(TutorialFinishBuildFocuserTest, ASequenceEndedInTheShopFocusesAtTheReturnToTheGameView) {
    ui->SetState(UIState::Game);
    EXPECT_FALSE(scene.camera->isFocusing) << "the sequence is not over yet";

    ui->SetState(UIState::Shop);
    steps[0]->Complete();
    steps[1]->Complete();
    EXPECT_FALSE(scene.camera->isFocusing);
    // A state change after the end is not enough by itself; it has to be to Game.
    ui->SetState(UIState::Shop);
    EXPECT_FALSE(scene.camera->isFocusing);

    ui->SetState(UIState::Game);
    EXPECT_TRUE(FocusedOnTheSite());
    EXPECT_FALSE(ui->StateChanged.HasSubscribers());
    // The one subscriber allowed to remain is the scene's own journal handler.
    EXPECT_FALSE(scene.controller->AllTutorialsCompleted.SubscriberCount() > 1);

    // Only once.
    scene.harness.StepSeconds(3);
    ASSERT_FALSE(scene.camera->isFocusing);
    ui->SetState(UIState::Shop);
    ui->SetState(UIState::Game);
    EXPECT_FALSE(scene.camera->isFocusing);
}

TEST_F(TutorialFinishBuildFocuserTest, ASequenceEndedInTheGameViewWaitsForTheNextGameState) {
    steps[0]->Complete();
    steps[1]->Complete();
    EXPECT_FALSE(scene.camera->isFocusing);
    // Completion alone moves nothing; the focus waits for this state change.
    ui->SetState(UIState::Game);
    EXPECT_TRUE(FocusedOnTheSite());
}

TEST_F(TutorialFinishBuildFocuserTest, ADestroyedFocuserLeavesNoHandlerBehind) {
    size_t before = scene.controller->AllTutorialsCompleted.SubscriberCount();
    focuser.reset();
    // The focuser holds exactly one subscription here, and the journal's stays.
    EXPECT_EQ(scene.controller->AllTutorialsCompleted.SubscriberCount(), before - 1);
    steps[0]->Complete();
    steps[1]->Complete();
    ui->SetState(UIState::Game);
    EXPECT_FALSE(scene.camera->isFocusing);
}

}  // namespace
}  // namespace magicshop::tutorials_test
