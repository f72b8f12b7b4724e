/*
 * Covers local notifications from scheduling to the analytics report on their arrival.
 * CreateNotification picks an entry, draws a delay in whole hours and sends it to the platform
 * service, keeping the id for a later cancel. When the service raises a received notification, the
 * component asks for its status, reports that through the analytics wrapper and cancels the
 * notification if it was delivered. It subscribes to the service after finding the wrapper, so the
 * scene is stepped before a test schedules anything. Checks read mainly the service's own log.
 */
#include <gtest/gtest.h>

#include <set>

#include "ServicesFixture.h"
#include "engine/base/Random.h"
#include "services/analytics/Analytics.h"
#include "services/notifications/MobileNotificationsComponent.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::ServicesTest;

namespace {

MobileNotificationsData Entry(const char* title, int minTime, int maxTime) {
    MobileNotificationsData data;
    data.Title = title;
    data.Text = std::string(title) + " text";
    data.SmallIcon = "small";
    data.LargeIcon = "large";
    data.MinTime = minTime;
    data.MaxTime = maxTime;
    return data;
}

class NotificationsTest : public ServicesTest {
protected:
    // The platform is ready, the component has found the analytics wrapper.
    void Build(bool testMode, std::vector<MobileNotificationsData> entries, bool withAnalytics = true) {
        Install();
        if (withAnalytics) Add<Analytics>("Analytics");
        // The fields are set in this callback, before the frames below run. It moves entries out,
        // so it can be used once.
        component = Add<MobileNotificationsComponent>("Notifications", [&](MobileNotificationsComponent& c) {
            c.useTestMode = testMode;
            c.mobileNotificationsDatas = std::move(entries);
        });
        harness->StepSeconds(0.5);
    }
    engine::LocalNotificationsSdk& Service() { return sdks->Notifications(); }
    std::vector<std::string> NotificationEvents() const {
        std::vector<std::string> events;
        for (const auto& line : Lines("analytics.log"))
            if (line.rfind("firebase event=notification", 0) == 0) events.push_back(line.substr(9));
        return events;
    }

    MobileNotificationsComponent* component = nullptr;
};

}  // namespace

TEST_F(NotificationsTest, SchedulingRegistersTheChannelAndPicksWholeHoursInTheRange) {
    Build(false, {Entry("Come back", 24, 48)});
    engine::Random::Shared().Seed(3);
    // No frame runs in the loop, so this one reading serves as the base for all 200 fire times and
    // the differences come out as exact hours.
    const engine::LocalDateTime now = Service().LocalNow();
    int lowest = 1000, highest = -1;
    for (int i = 0; i < 200; ++i) {
        component->CreateNotification(0);
        ASSERT_GT(component->currentId, 0);
        EXPECT_TRUE(component->notificationCreated);
        // The fire time is in the service's log; read it back from the last send line.
        std::string line = Lines("notifications.log").back();
        // The marker with its opening quote is 11 characters long, and the date and time after it
        // take 19, as in 2024-05-01 15:00:00.
        size_t at = line.find("fire_time=\"") + 11;
        engine::LocalDateTime fire;
        ASSERT_TRUE(engine::LocalDateTime::TryParse(line.substr(at, 19), fire));
        std::int64_t seconds = fire.SecondsSince(now);
        ASSERT_EQ(seconds % 3600, 0);
        lowest = std::min<int>(lowest, static_cast<int>(seconds / 3600));
        highest = std::max<int>(highest, static_cast<int>(seconds / 3600));
    }
    EXPECT_EQ(lowest, 24);
    // The upper bound is left out: 24 to 48 gives 24 through 47. With 200 draws over 24 values and
    // a fixed seed, both ends turn up.
    EXPECT_EQ(highest, 47);
    EXPECT_EQ(Lines("notifications.log").front(),
              "register_channel id=channel_id name=\"Default Channel\" importance=3 description=\"Generic "
              "notifications\"");
    // The prefix stops before the day, because 24 to 47 hours after 10:00 on 1 May falls on 2 or 3
    // May.
    EXPECT_EQ(
        Lines("notifications.log")[1].rfind(
            "send id=1 channel=channel_id title=\"Come back\" text=\"Come back text\" fire_time=\"2024-05-",
            0),
        0u);
    EXPECT_FALSE(harness->GetLog().Contains(LogLevel::Log, "Notification is Create"));
}

TEST_F(NotificationsTest, EqualBoundsGiveExactlyThatHourAndABadIndexChoosesAtRandom) {
    Build(true, {Entry("A", 5, 5), Entry("B", 5, 5), Entry("C", 5, 5)});
    engine::Random::Shared().Seed(9);
    std::set<std::string> titles;
    for (int i = 0; i < 30; ++i) {
        // Even i gives -1, -3 and so on down to -29, odd i gives 4 up to 32; the valid indexes are
        // 0 to 2.
        component->CreateNotification(i % 2 == 0 ? -1 - i : 3 + i);  // below or past the list
        std::string line = Lines("notifications.log").back();
        titles.insert(line.substr(line.find("title=") + 7, 1));
        // With equal bounds the upper one is not left out: 5 and 5 gives 10:00 plus 5 hours.
        EXPECT_NE(line.find("fire_time=\"2024-05-01 15:00:00\""), std::string::npos) << line;
    }
    component->CreateNotification();
    EXPECT_EQ(titles, (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log, "Notification is Create"), 31);
    component->CreateNotification(1);
    EXPECT_NE(Lines("notifications.log").back().find("title=\"B\""), std::string::npos);
}

TEST_F(NotificationsTest, CancellingBeforeSchedulingDoesNothingAfterwardsCancelsTheLastOne) {
    Build(false, {Entry("A", 1, 2)});
    component->CancelCurrentNotification();
    // Not even the channel line is there: the channel is registered when a notification is first
    // created, not at start-up.
    EXPECT_TRUE(Lines("notifications.log").empty());
    component->CreateNotification();
    component->CancelCurrentNotification();
    EXPECT_EQ(Lines("notifications.log").back(), "cancel id=1");
    // Bounds 1 and 2 can give just 1 hour, so 3700 s passes the 3600 s at which an uncancelled
    // notification would have arrived.
    harness->StepSeconds(3700);
    EXPECT_TRUE(NotificationEvents().empty());
}

TEST_F(NotificationsTest, ADeliveredNotificationIsReportedThenCancelled) {
    Build(false, {Entry("A", 1, 1)});
    component->CreateNotification();
    harness->StepSeconds(3599.5);
    EXPECT_TRUE(NotificationEvents().empty());
    harness->StepSeconds(0.5);
    EXPECT_EQ(NotificationEvents(),
              (std::vector<std::string>{"event=notification params={push=\"delivered\"}"}));
    auto lines = Lines("notifications.log");
    // The order matters: the status is asked for while the service still holds the notification as
    // delivered, and the cancel follows.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"delivered id=1 channel=channel_id", "status id=1 status=delivered",
                                        "cancel id=1"}));
    // Test mode is off, and it also decides whether the analytics report writes debug lines.
    EXPECT_FALSE(harness->GetLog().Contains(LogLevel::Log, "Event Name : notification"));
    EXPECT_FALSE(harness->GetLog().Contains(LogLevel::Log, "Notification received : "));
}

TEST_F(NotificationsTest, EveryStatusHasItsReport) {
    Build(false, {Entry("A", 2, 2)});
    component->CreateNotification();
    // Raised by hand ahead of its time. The report follows the status the service holds for the
    // id, so this gives scheduled and the unused id 99 gives unknown.
    Service().RaiseReceived(
        {component->currentId, "A", "A text", "channel_id", Service().LocalNow()});   // still scheduled
    Service().RaiseReceived({99, "Pushed", "", "channel_id", Service().LocalNow()});  // unknown
    harness->Step();
    EXPECT_EQ(NotificationEvents(),
              (std::vector<std::string>{"event=notification params={push=\"scheduled\"}",
                                        "event=notification params={push=\"unknown\"}"}));
    EXPECT_EQ(CountLines("notifications.log", "cancel id=1"), 0);  // only a delivered one is cancelled
}

TEST_F(NotificationsTest, AnUnavailableStatusIsReportedWithoutParameters) {
    engine::PlatformSdkConfig config = services_test::QuickSdks();
    // Has to be set before Install, which takes the configuration; Build installs without one, so
    // its steps are repeated here.
    config.notifications.statusAvailable = false;
    Install(config);
    Add<Analytics>("Analytics");
    component = Add<MobileNotificationsComponent>("Notifications", [](MobileNotificationsComponent& c) {
        c.mobileNotificationsDatas = {Entry("A", 0, 0)};
    });
    harness->StepSeconds(0.5);
    component->CreateNotification();
    harness->Step();
    EXPECT_EQ(NotificationEvents(), (std::vector<std::string>{"event=notification params={}"}));
    EXPECT_EQ(CountLines("notifications.log", "cancel id=1"), 0);
}

TEST_F(NotificationsTest, TestModeLogsEachStepAndTheReceivedNotificationInFull) {
    Build(true, {Entry("Come back", 0, 0)});
    auto& log = harness->GetLog();
    EXPECT_EQ(log.Count(LogLevel::Log, "Notification is initialize"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "Notification Received"), 1);
    component->CreateNotification();
    EXPECT_EQ(log.Count(LogLevel::Log, "Notification is Create"), 1);
    harness->Step();
    // A delay of 0 hours makes the fire time equal to the clock at creation, so the notification
    // arrives on the next frame.
    EXPECT_EQ(log.Count(LogLevel::Log,
                        "Notification received : 1\n"
                        "Notification received: \n"
                        " .Title: Come back\n"
                        " .Body: Come back text\n"
                        " .Channel: channel_id\n"
                        " .FireTime: 2024-05-01 10:00:00"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Log, "Event Name : notification | push | delivered"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "Notification Received"), 1);  // at subscription only
}

TEST_F(NotificationsTest, WithoutAnalyticsTheWaitTimesOutAndNothingIsSubscribed) {
    Build(true, {Entry("A", 0, 0)}, false);
    // With the 0.5 s from Build, 5.5 s have passed, enough for the search for the wrapper to give
    // up.
    harness->StepSeconds(5);
    auto& log = harness->GetLog();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Search term timed out for (magicshop::AnalyticsWrapper)."), 1);
    EXPECT_FALSE(log.Contains(LogLevel::Log, "Notification is initialize"));
    component->CreateNotification();
    harness->Step();
    EXPECT_EQ(Service().NotificationReceived.SubscriberCount(), 0u);
    EXPECT_EQ(CountLines("notifications.log", "status id=1 status=delivered"), 0);
}

TEST_F(NotificationsTest, AnEmptyListSchedulesNothing) {
    Build(false, {});
    component->CreateNotification();
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Warning,
                                      "There is no notification to create: the notification list is empty"),
              1);
    // The list is checked before the channel is registered, so the flag stays false and the
    // service's log stays empty.
    EXPECT_FALSE(component->notificationCreated);
    EXPECT_TRUE(Lines("notifications.log").empty());
}
