#include <gtest/gtest.h>

#include "game/tutorials/BuildTutorial.h"
#include "game/tutorials/InteractionTutorial.h"
#include "game/tutorials/UpgradeTutorial.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

using engine::Vector3;

class TutorialStepBaseTest : public ::testing::Test {
protected:
    // The dwell time is fixed at 1.5 s so that the camera test can check just before it (1.4 s)
    // and just after it (1.6 s).
    TutorialStepBaseTest() {
        step = scene.Steps(1)[0];
        step->focusDuration = 1.5f;
    }
    // Gives the object a known starting state, so a later check can tell a change from a value
    // that was already there.
    engine::GameObject* Shown(const char* name, bool shown) {
        engine::GameObject* object = scene.GetScene().CreateGameObject(name);
        object->SetActive(shown);
        return object;
    }

    TutorialScene scene;
    StandInStep* step = nullptr;
};

TEST_F(TutorialStepBaseTest, SetupHidesThenShowsAndUndoReversesIt) {
    engine::GameObject* hidden = Shown("HiddenWhileRunning", true);
    engine::GameObject* shown = Shown("ShownWhileRunning", false);
    // An object in both lists exposes the order of work. Setup hides first and shows last, so it
    // ends shown; Undo hides the enabled list first and then shows the disabled list, so it ends
    // shown again. Swapping either order would leave it hidden.
    engine::GameObject* both = Shown("ListedTwice", false);
    step->disabledObjects = {engine::Ref<engine::GameObject>(hidden), engine::Ref<engine::GameObject>(both)};
    step->enabledObjects = {engine::Ref<engine::GameObject>(shown), engine::Ref<engine::GameObject>(both)};
    // A destroyed entry is skipped.
    engine::GameObject* gone = Shown("Gone", true);
    // The reference is taken while the object is alive and the object is destroyed afterwards, so
    // Setup and Undo both meet a dead entry in the list.
    step->enabledObjects.emplace_back(gone);
    scene.GetScene().DestroyImmediate(gone);

    step->Setup();
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_TRUE(both->ActiveSelf()) << "shown last on set-up";

    step->Undo();
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_TRUE(both->ActiveSelf()) << "shown last on undo";
}

TEST_F(TutorialStepBaseTest, SetupBringsItsBuildingsIntoPlayAndUndoLeavesThem) {
    BuildingController* shelf = scene.Station("Shelf", 10);
    BuildingController* fireplace = scene.Station("Fireplace", 20);
    // Left out of controllersToSetup on purpose: it must stay untouched when its neighbours are
    // set up.
    BuildingController* later = scene.Station("Later", 30);
    step->controllersToSetup = {engine::Ref<BuildingController>(shelf),
                                engine::Ref<BuildingController>(fireplace)};

    step->Setup();
    EXPECT_TRUE(shelf->IsSetuped());
    EXPECT_TRUE(fireplace->IsSetuped());
    EXPECT_FALSE(later->IsSetuped());
    // Stops the test on null, because the later comparisons with site would also pass if both
    // sides were null.
    ASSERT_NE(shelf->GetBuildingZone(), nullptr);
    BuildingZone* site = shelf->GetBuildingZone();

    step->Undo();
    EXPECT_TRUE(shelf->IsSetuped());
    // Comparing pointers shows that the very same zone survives, not merely that some zone exists.
    EXPECT_EQ(shelf->GetBuildingZone(), site);
    // A second set-up of the same buildings changes nothing.
    step->Setup();
    EXPECT_EQ(shelf->GetBuildingZone(), site);
}

TEST_F(TutorialStepBaseTest, CompletionIsRaisedOnlyToSubscribers) {
    step->Complete();  // nobody listens: nothing happens
    int raised = 0;
    engine::EventToken token = step->TutorialCompleted.Subscribe([&raised] { ++raised; });
    step->Complete();
    // One, not two: the completion raised before the subscription is not delivered afterwards.
    EXPECT_EQ(raised, 1);
    // The callback holds a reference to the local counter, and the step outlives this function, so
    // the subscription must end here.
    step->TutorialCompleted.Unsubscribe(token);
}

TEST_F(TutorialStepBaseTest, AHintPointsTheArrowAndForcesTheCameraOntoTheTarget) {
    auto* navigateArrow = scene.GetScene().CreateGameObject("Arrow")->AddComponent<NavigateArrow>();
    engine::GameObject* marker = scene.GetScene().CreateGameObject("Marker");
    navigateArrow->arrow.Reset(marker->transform());
    engine::Transform* target = scene.Point("Target", {3, 0, 4});
    engine::Transform* other = scene.Point("Other", {-3, 0, 4});

    // A long focus on another point is already running, so the camera can only be on Target if
    // SetTarget overrides it.
    scene.camera->FocusCamera(other, 10, false);
    // The target stands at height 0 and the offset adds 1, which is the marker height expected
    // below.
    step->SetTarget(target, {0, 1, 0});
    EXPECT_TRUE(navigateArrow->IsActive());
    EXPECT_NEAR(marker->GetTransform().Position().y, 1, 1e-5f);
    EXPECT_EQ(scene.camera->TargetCamera()->Follow(), target) << "a forced focus replaces the running one";
    EXPECT_EQ(scene.camera->TargetCamera()->LookAt(), target);

    scene.harness.StepSeconds(1.4);
    EXPECT_TRUE(scene.camera->isFocusing);
    scene.harness.StepSeconds(0.2);
    EXPECT_FALSE(scene.camera->isFocusing) << "the camera dwells focusDuration seconds";

    step->HideHint();
    EXPECT_FALSE(navigateArrow->IsActive());
    EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(TutorialStepBaseTest, AHintWithoutArrowOrCameraIsReportedByTheRegistry) {
    // With the registry instance removed, both calls below must cope with finding no arrow and no
    // camera; together they log the arrow warning twice.
    MC::RemoveInstance();
    step->SetTarget(scene.Point("Target", {}), {});
    step->HideHint();
    EXPECT_EQ(scene.harness.GetLog().Count(
                  engine::LogLevel::Warning,
                  "Object of type magicshop::NavigateArrow was not found in the Mediator."),
              2);
}

// Uses its own scene instead of the fixture, whose constructor already adds a step and would shift
// the indices.
TEST(TutorialStepKinds, AStepWithoutItsTargetIsSkippedWithAWarningInsteadOfWaitingForEver) {
    TutorialScene scene;
    scene.AddStep<BuildTutorial>("BuildNothing");
    scene.AddStep<InteractionTutorial>("InteractNowhere");
    scene.AddStep<UpgradeTutorial>("UpgradeNothing");
    StandInStep* last = scene.Steps(1)[0];
    scene.StartTutorials();
    EXPECT_EQ(scene.tutorialDB->tutorialIndex, 3);
    EXPECT_EQ(scene.controller->CurrentTutorial(), last);
    for (const char* line : {"Tutorial step BuildNothing has no buildingController; the step is skipped",
                             "Tutorial step InteractNowhere has no fireplace; the step is skipped",
                             "Tutorial step UpgradeNothing has no requiredUpgrade; the step is skipped"})
        EXPECT_EQ(scene.harness.GetLog().Count(engine::LogLevel::Warning, line), 1) << line;
}

}  // namespace
}  // namespace magicshop::tutorials_test
