/*
 * Checks a tutorial step in which the player pays for a station coin by coin. The fixture ties
 * that step to a 6-coin station and puts another step after it; the tests start the tutorial, pay
 * coins, and read the arrow and the saved step index. What levelDB holds before the start decides
 * whether the step begins fresh, resumes a part payment or ends at once.
 */
#include <gtest/gtest.h>

#include "game/coins/CoinObjectCreator.h"
#include "game/tutorials/BuildTutorial.h"
#include "tests/game/tutorials/TutorialFixtures.h"

namespace magicshop::tutorials_test {
namespace {

// A build step for a station of 6 coins whose hint goes after more than 2 coins, then a stand-in.
class BuildTutorialTest : public ::testing::Test {
protected:
    BuildTutorialTest() {
        scene.Arrow();
        station = scene.Station("Shelf", 6);
        // Steps are numbered in the order they are added: this one is index 0, the next is index
        // 1.
        step = scene.AddStep<BuildTutorial>("BuildShelf");
        step->buildingController.Reset(station);
        step->coinsToHideHint = 2;
        next = scene.Steps(1)[0];
    }
    // One coin into the open site, landed.
    void Pay() {
        // The zone is null once the station is built, so it is checked first. A failed ASSERT
        // returns from Pay alone; the calling test goes on.
        ASSERT_NE(station->GetBuildingZone(), nullptr);
        ASSERT_TRUE(station->GetBuildingZone()->TryReceiveCoin(wallet.CreateCoinObject(1)));
        scene.harness.StepSeconds(0.25);
    }
    int Index() const { return scene.tutorialDB->tutorialIndex; }

    // Declared first because the initialiser of wallet below already calls scene.Point.
    TutorialScene scene;
    BuildingController* station = nullptr;
    BuildTutorial* step = nullptr;
    StandInStep* next = nullptr;
    CoinObjectCreator wallet{coins_test::kCoinKind, scene.Point("Wallet", {0, 0, -3})};
};

TEST_F(BuildTutorialTest, TheHintLeadsToTheSiteUntilThePlayerPaysAndTheBuildingEndsTheStep) {
    scene.StartTutorials();
    ASSERT_NE(station->GetBuildingZone(), nullptr) << "the step opens its site";
    EXPECT_TRUE(scene.ArrowOn(station->transform()));
    EXPECT_TRUE(scene.CameraOn(station->transform()));

    Pay();
    Pay();
    EXPECT_TRUE(scene.ArrowShown()) << "two coins are not more than coinsToHideHint";
    Pay();
    EXPECT_FALSE(scene.ArrowShown());
    Pay();
    Pay();
    EXPECT_EQ(Index(), 0);
    Pay();  // the last coin: the station grows, then is built
    EXPECT_EQ(Index(), 0) << "done when built, not when paid";
    scene.harness.StepSeconds(0.6);
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(scene.controller->CurrentTutorial(), next);
    EXPECT_FALSE(scene.ArrowShown()) << "a finished station keeps no arrow";
}

TEST_F(BuildTutorialTest, AResumedStepCountsThePaymentsFromWhatWasStillMissing) {
    // The stored number is the coins still missing, here 4 of 6. The third coin makes 3 paid since
    // the start, more than 2. Counted from the full price, the first coin (3 left) would already
    // give 3 and hide the arrow too early.
    scene.levelDB->buildingsDataDictionary.Add(station->InstanceId(), 4);
    scene.StartTutorials();
    Pay();
    Pay();
    EXPECT_TRUE(scene.ArrowShown());
    Pay();
    EXPECT_FALSE(scene.ArrowShown());
}

TEST_F(BuildTutorialTest, AStationAlreadyBuiltEndsTheStepAtOnce) {
    scene.levelDB->buildingsDataDictionary.Add(station->InstanceId(), 0);
    scene.StartTutorials();
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(scene.controller->CurrentTutorial(), next);
    EXPECT_EQ(station->GetBuildingZone(), nullptr);
    EXPECT_FALSE(scene.ArrowShown());
    EXPECT_FALSE(scene.camera->isFocusing);
}

TEST_F(BuildTutorialTest, LeftBeforeItsGoalTheStepKeepsTheArrowOnTheSiteAndNoLongerListens) {
    scene.StartTutorials();
    Pay();
    scene.controller->SetupTutorial(1);  // the level moves on without this step
    EXPECT_EQ(scene.controller->CurrentTutorial(), next);
    EXPECT_TRUE(scene.ArrowOn(station->transform())) << "until the next hint replaces it";
    // This makes four coins in all, past the limit of 2.
    for (int i = 0; i < 3; ++i) Pay();
    EXPECT_TRUE(scene.ArrowShown()) << "the hint hider is gone with the step";
    for (int i = 0; i < 2; ++i) Pay();
    scene.harness.StepSeconds(0.6);
    EXPECT_EQ(station->GetBuildingZone(), nullptr);
    EXPECT_EQ(scene.controller->CurrentTutorial(), next) << "the station's completion reaches no step";
    EXPECT_FALSE(station->BuiltCallback.HasSubscribers());
}

}  // namespace
}  // namespace magicshop::tutorials_test
