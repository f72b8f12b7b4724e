/*
 * Drives the analytics controller through a simulated scene and reads back what reached the
 * analytics log. Two inputs feed it: game time, which closes one numbered play period and opens
 * the next, and calls on the event hub, which turn into named events. The period number lives in
 * the shared LevelDB record, so counting goes on from a saved value. Build puts the hub, the
 * record and the analytics component in place before the controller, then Init opens the first
 * period. Tests move time by stepping the harness, a quarter of a second per frame, so period
 * boundaries can be checked to the exact frame.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/LevelDB.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsController.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::ServicesTest;

namespace {

// The scene as the start sequence leaves it: the hub, the saved level record, the analytics
// component; the test calls the controller's Init as the level start does.
class AnalyticsControllerTest : public ServicesTest {
protected:
    void Build(int savedIndex = 0, bool waitForThePlatform = true) {
        Install();
        hub = Add<GameEventSystem>("GameEventSystem");
        levelDb = std::make_shared<LevelDB>();
        levelDb->currentIndex = savedIndex;
        MC::Instance()->Add<LevelDB>(levelDb, SetMode::Force);
        Add<Analytics>("Analytics");
        controller = Add<AnalyticsController>("AnalyticsController");
        if (waitForThePlatform) harness->StepSeconds(0.5);  // the platform is ready
    }
    // Keeps the Firebase lines and cuts the nine characters of "firebase ", leaving text that
    // starts at "event=". AppMetrica copies and the collection_enabled line don't match the
    // prefix, so one reported event counts once here.
    std::vector<std::string> Sent() const {
        std::vector<std::string> events;
        for (const auto& line : Lines("analytics.log"))
            if (line.rfind("firebase event=", 0) == 0) events.push_back(line.substr(9));
        return events;
    }

    GameEventSystem* hub = nullptr;
    std::shared_ptr<LevelDB> levelDb;
    AnalyticsController* controller = nullptr;
};

}  // namespace

TEST_F(AnalyticsControllerTest, PlayPeriodsOfThreeMinutesAreNumberedFromTheSavedIndex) {
    Build();
    controller->Init();
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{"event=Level_Number_Start params={Level_Number_Start=\"Level_0_Start\"}"}));
    // 179.75 s is 719 frames, one short of the period's end, so the start event from Init is still
    // alone.
    harness->StepSeconds(179.75);
    EXPECT_EQ(Sent().size(), 1u);
    harness->Step();  // 180 s of game time after Init
    // The complete event names the index being left, 0, and the second start event names the one
    // just entered, 1; the record then holds the new index.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "event=Level_Number_Start params={Level_Number_Start=\"Level_0_Start\"}",
                          "event=Level_Number_Complete params={Level_Number_Complete=\"Level_0_Complete\"}",
                          "event=Level_Number_Start params={Level_Number_Start=\"Level_1_Start\"}",
                      }));
    EXPECT_EQ(levelDb->currentIndex, 1);
    EXPECT_EQ(
        harness->GetLog().Count(
            LogLevel::Log, "Event Name : Level_Number_Complete | Level_Number_Complete | Level_0_Complete"),
        1);
    // Two more full periods, 2 x 180 s, take the index from 1 to 3.
    harness->StepSeconds(360);
    EXPECT_EQ(levelDb->currentIndex, 3);
    EXPECT_EQ(Sent().back(), "event=Level_Number_Start params={Level_Number_Start=\"Level_3_Start\"}");
}

TEST_F(AnalyticsControllerTest, PeriodsCountGameTimeAndANewRunResumesTheSavedIndex) {
    Build(7);
    controller->levelTimeForEvent = 10;
    controller->Init();
    // At half speed a 0.25 s frame adds 0.125 s of game time, so 79 frames give 9.875 s and the
    // 80th reaches the 10 s period.
    harness->GetScene().GetTime().timeScale = 0.5f;
    harness->StepSeconds(19.75);  // 9.875 s of game time
    EXPECT_EQ(levelDb->currentIndex, 7);
    harness->Step();
    EXPECT_EQ(levelDb->currentIndex, 8);
    EXPECT_EQ(Sent().front(), "event=Level_Number_Start params={Level_Number_Start=\"Level_7_Start\"}");
}

TEST_F(AnalyticsControllerTest, HubEventsBecomeTheirEvents) {
    Build();
    controller->Init();
    hub->HandleTutorialStart();
    hub->HandleTutorialPartComplete(2, "BuildStep");
    hub->HandleTutorialComplete();
    hub->HandleBuiltComplete("Shelf");
    auto sent = Sent();
    sent.erase(sent.begin());  // the period start
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "event=Tutorial_Start params={Tutorial_Start=\"Tutorial_Start\"}",
                        "event=Tutorial_Step_N_Complete "
                        "params={Tutorial_Step_N_Complete=\"Tutorial_Step_2_BuildStep_Complete\"}",
                        "event=Tutorial_Complete params={Tutorial_Complete=\"Tutorial_Complete\"}",
                        "event=Building_builded params={Building_builded=\"Building_Shelf_Builded\"}",
                    }));
    EXPECT_EQ(
        CountLines("analytics.log",
                   "appmetrica event=Building_builded params={Building_builded=\"Building_Shelf_Builded\"}"),
        1);
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log,
                                      "Event Name : Tutorial_Step_N_Complete | Tutorial_Step_N_Complete | "
                                      "Tutorial_Step_2_BuildStep_Complete"),
              1);
}

TEST_F(AnalyticsControllerTest, TheLevelStartsEventsAreSentInOrderOnceThePlatformIsReady) {
    Build(0, false);
    // The level start: the first tutorial step starts while the level is set up, before the
    // controller's Init, and all of it before the platform has answered.
    hub->HandleTutorialStart();
    // The tutorial event above was raised before this call and is still expected first in the
    // list, so hearing the hub must not depend on Init.
    controller->Init();
    EXPECT_TRUE(Sent().empty());
    harness->StepSeconds(0.5);  // the platform is ready; the next frame sends
    harness->Step();
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "event=Tutorial_Start params={Tutorial_Start=\"Tutorial_Start\"}",
                          "event=Level_Number_Start params={Level_Number_Start=\"Level_0_Start\"}",
                      }));
    harness->StepSeconds(1);
    EXPECT_EQ(Sent().size(), 2u) << "each once";
}

TEST_F(AnalyticsControllerTest, ADestroyedControllerHearsNothingMore) {
    Build();
    controller->Init();
    harness->GetScene().DestroyImmediate(&controller->GetGameObject());
    hub->HandleBuiltComplete("Shelf");
    // 200 s passes the 180 s period, so a period timer that outlived the controller would show up
    // as extra events, just as a live hub handler would. The single event left is the start from
    // Init.
    harness->StepSeconds(200);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ServicesTest, AControllerWithoutItsCollaboratorsReportsThemMissingAndSendsNothing) {
    Install();
    auto* controller = Add<AnalyticsController>("AnalyticsController");
    AnalyticsController* found = nullptr;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(controller, found));
    EXPECT_EQ(found, controller);
    controller->Init();
    auto& log = harness->GetLog();
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Object of type magicshop::AnalyticsWrapper was not found in the Mediator."),
              1);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Object of type magicshop::LevelDB was not found in the Mediator."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Object of type magicshop::GameEventSystem was not found in the Mediator."),
              1);
    // Goes past a full period with no wrapper to send through. The log lacks even the collection
    // switch, since no Analytics component was added to start the readiness check.
    harness->StepSeconds(200);
    EXPECT_TRUE(Lines("analytics.log").empty());
}
