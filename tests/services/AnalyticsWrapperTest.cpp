/*
 * Checks how one wrapper call becomes log lines and back-end events. A report can write debug
 * lines, is kept in a queue while the platform is not ready, and otherwise goes to Firebase and
 * then AppMetrica; on a desktop it stops at the log. The fixture owns a wrapper directly and
 * MakeReady brings the platform up after Install, while the last test goes through the Analytics
 * component that registers one. The final argument of the report calls asks for debug lines.
 * Results are read from analytics.log, where the order of lines shows the order of sending.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsWrapper.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::ServicesTest;

namespace {

class AnalyticsWrapperTest : public ServicesTest {
protected:
    // The platform is ready (after the readiness check's frame).
    void MakeReady() {
        // Install has to come first: Init starts the readiness check, and the 0.5 s after it are
        // the two frames the check takes to answer.
        wrapper.Init();
        harness->StepSeconds(0.5);
        ASSERT_TRUE(FirebaseInitializer::IsFixDependencies());
    }
    static AnalyticsDictionary One(const std::string& key, AnalyticsValue value) {
        AnalyticsDictionary data;
        data.Add(key, std::move(value));
        return data;
    }

    // Constructed with the fixture, before the test body runs, so it exists before Install or
    // DevicePlatform::Set is called.
    AnalyticsWrapper wrapper;
};

}  // namespace

TEST_F(AnalyticsWrapperTest, OnADesktopEveryEventIsLoggedAndNothingIsSent) {
    engine::DevicePlatform::Set(engine::DevicePlatform::Kind::Desktop);
    Install();
    MakeReady();
    AnalyticsDictionary data;
    data.Add("Building_builded", "Building_Shelf_Builded");
    data.Add("extra", 3);
    // All three reports pass false for debug lines, yet a desktop logs them anyway. There is one
    // line for each dictionary entry, so this event gives two, but one warning for each call.
    wrapper.ReportEvent("Building_builded", data, false);
    wrapper.ReportAdsEvent(One("banner", "loaded"), false);
    wrapper.LevelEnd(LevelAnalyticsData(2, "L2", LevelResult::Win), false);

    auto& log = harness->GetLog();
    EXPECT_EQ(
        log.Count(LogLevel::Log, "Event Name : Building_builded | Building_builded | Building_Shelf_Builded"),
        1);
    EXPECT_EQ(log.Count(LogLevel::Log, "Event Name : Building_builded | extra | 3"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "Event Name : ads | banner | loaded"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Is not mobile platform."), 3);
    EXPECT_TRUE(wrapper.analyticsList.empty());
    // Only the collection switch reached the platform.
    EXPECT_EQ(Lines("analytics.log"), (std::vector<std::string>{"firebase collection_enabled=true"}));
}

TEST_F(AnalyticsWrapperTest, BeforeThePlatformIsReadyEventsAreKeptAndSentInOrderOnceItIs) {
    Install();
    wrapper.ReportEvent("Tutorial_Start", One("Tutorial_Start", "Tutorial_Start"), true);
    wrapper.LevelEnd(LevelAnalyticsData(1, "L1", LevelResult::Win), false);
    wrapper.ReportAdsEvent(One("banner", "loaded"), false);
    auto& log = harness->GetLog();
    // The debug line is written at report time, even though sending is put off.
    EXPECT_EQ(log.Count(LogLevel::Log, "Event Name : Tutorial_Start | Tutorial_Start | Tutorial_Start"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Analytic is not initialize"), 3);
    ASSERT_EQ(wrapper.analyticsList.size(), 2u);  // the back-ends exist already
    EXPECT_TRUE(Lines("analytics.log").empty());
    EXPECT_TRUE(wrapper.HasPending());

    MakeReady();
    wrapper.ReportEvent("Level_Number_Start", One("Level_Number_Start", "Level_0_Start"), false);
    // A kept event reaches both back-ends before the next one starts. LevelEnd and ads reports
    // share the queue with ordinary events, so their relative order survives.
    EXPECT_EQ(Lines("analytics.log"),
              (std::vector<std::string>{
                  "firebase collection_enabled=true",
                  "firebase event=Tutorial_Start params={Tutorial_Start=\"Tutorial_Start\"}",
                  "appmetrica event=Tutorial_Start params={Tutorial_Start=\"Tutorial_Start\"}",
                  "firebase event=level_completed params={level_id=\"L1\", level_number=1}",
                  "appmetrica event=level_completed params={level_id=\"L1\", level_number=1}",
                  "firebase event=ads params={banner=\"loaded\"}",
                  "appmetrica event=ads params={banner=\"loaded\"}",
                  "firebase event=Level_Number_Start params={Level_Number_Start=\"Level_0_Start\"}",
                  "appmetrica event=Level_Number_Start params={Level_Number_Start=\"Level_0_Start\"}",
              }))
        << "the kept events go first, each once";
    EXPECT_FALSE(wrapper.HasPending());
}

TEST_F(AnalyticsWrapperTest, APlatformThatIsNeverReadyKeepsABoundedNumberOfEvents) {
    engine::PlatformSdkConfig config = services_test::QuickSdks();
    config.readiness.result = engine::DependencyStatus::UnavailableOther;
    Install(config);
    wrapper.Init();
    harness->StepSeconds(0.5);
    // Ten more than the queue's limit, so the warning about dropped events must appear.
    for (size_t i = 0; i < AnalyticsWrapper::kMaxPending + 10; ++i)
        wrapper.ReportEvent("Level_Number_Start", One("Level_Number_Start", "Level_0_Start"), false);
    EXPECT_TRUE(harness->GetLog().Contains(LogLevel::Warning, "later ones are dropped"));
    // Calling the flush by hand must not empty the queue: after a failed check the events stay
    // kept, and the log lacks the collection switch too.
    wrapper.SendPending();
    EXPECT_TRUE(wrapper.HasPending()) << "nothing is sent while the platform is not ready";
    EXPECT_TRUE(Lines("analytics.log").empty());
}

TEST_F(AnalyticsWrapperTest, EachEventGoesToFirebaseThenAppMetricaWithTheirValueRules) {
    Install();
    MakeReady();
    AnalyticsDictionary data;
    data.Add("text", "Level_0_Start");
    data.Add("empty", "");
    data.Add("missing", AnalyticsValue());
    data.Add("number", 7);
    wrapper.ReportEvent("custom", data, false);
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log, "Event Name : custom | text | Level_0_Start"), 0);
    // Firebase gets text for all four values: 7 becomes "7", and an empty or missing value becomes
    // the word "null". AppMetrica keeps the empty string, a bare null and the number. Level events
    // do carry level_number to Firebase as a plain number, so this conversion does not apply to
    // them.
    EXPECT_EQ(
        Lines("analytics.log"),
        (std::vector<std::string>{
            "firebase collection_enabled=true",
            "firebase event=custom params={text=\"Level_0_Start\", empty=\"null\", missing=\"null\", "
            "number=\"7\"}",
            "appmetrica event=custom params={text=\"Level_0_Start\", empty=\"\", missing=null, number=7}",
        }));
}

TEST_F(AnalyticsWrapperTest, AdsEventsAreSentBeforeTheirDebugLinesOtherEventsAfter) {
    engine::PlatformSdks& platform = Install();
    MakeReady();
    // What the Firebase back-end had sent when each debug line was written.
    std::vector<std::pair<std::string, int>> sentAtLine;
    // The handler runs inside the logging call, so SentCount is read at the moment the line is
    // written.
    auto subscription = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.text.rfind("Event Name : ", 0) == 0)
            sentAtLine.emplace_back(m.text, platform.FirebaseAnalytics().SentCount());
    });
    wrapper.ReportEvent("Tutorial_Complete", One("Tutorial_Complete", "Tutorial_Complete"), true);
    wrapper.ReportAdsEvent(One("rewarded", "user_earned_reward"), true);
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    engine::Log::Unsubscribe(subscription);
    // The tutorial line sees 0 sent, because its event goes out after it. That event and the ads
    // event then make 2 by the time the ads line is written.
    EXPECT_EQ(sentAtLine, (std::vector<std::pair<std::string, int>>{
                              {"Event Name : Tutorial_Complete | Tutorial_Complete | Tutorial_Complete", 0},
                              {"Event Name : ads | rewarded | user_earned_reward", 2},
                          }));
    EXPECT_EQ(Lines("analytics.log").back(), "appmetrica event=ads params={rewarded=\"user_earned_reward\"}");
}

TEST_F(AnalyticsWrapperTest, LevelEndIsNamedByTheResult) {
    Install();
    MakeReady();
    wrapper.LevelEnd(LevelAnalyticsData(3, "L3", LevelResult::Win), true);
    wrapper.LevelEnd(LevelAnalyticsData(4, "L4", LevelResult::Lose), false);
    // Level debug lines have their own format, and the flag was true for the win alone, so no
    // level_failed line is expected.
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log, "level_completed: level_number - 3, level_id - L3"), 1);
    EXPECT_FALSE(harness->GetLog().Contains(LogLevel::Log, "level_failed: "));
    EXPECT_EQ(Lines("analytics.log"),
              (std::vector<std::string>{
                  "firebase collection_enabled=true",
                  "firebase event=level_completed params={level_id=\"L3\", level_number=3}",
                  "appmetrica event=level_completed params={level_id=\"L3\", level_number=3}",
                  "firebase event=level_failed params={level_id=\"L4\", level_number=4}",
                  "appmetrica event=level_failed params={level_id=\"L4\", level_number=4}",
              }));
    EXPECT_STREQ(LevelAnalyticsData(0, "", LevelResult::Lose).GetResult(), "level_failed");
}

TEST_F(ServicesTest, TheAnalyticsComponentRegistersItsWrapperAndStartsTheCheck) {
    Install();
    auto* analytics = Add<Analytics>("Analytics");
    std::shared_ptr<AnalyticsWrapper> found;
    ASSERT_TRUE(MC::Instance()->GetSingleComponent(analytics, found));
    EXPECT_EQ(found, analytics->AnalyticsWrapper());
    EXPECT_TRUE(FirebaseInitializer::RequestMade());

    // A second component leads to a warning and no second check; the single check_dependencies
    // line below shows that the request is shared.
    Add<Analytics>("Second Analytics");
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Warning,
                                      "The object is already registered! magicshop::AnalyticsWrapper"),
              1);
    harness->StepSeconds(1);
    EXPECT_EQ(CountLines("platform.log", "check_dependencies timing=frame_locked delay=0.500"), 1);
    EXPECT_TRUE(FirebaseInitializer::IsFixDependencies());
}
