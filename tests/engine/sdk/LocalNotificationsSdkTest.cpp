/*
 * Drives the local notification service on the harness's virtual clock and compares callbacks,
 * statuses and log lines. The device's local start time comes from the config, and a channel has
 * to be registered before a send to it, or the send is refused with id -1. Deliveries reach the
 * subscriber while the harness steps, not inside the call that caused them. Frames last a quarter
 * of a second, so a fire time translates into an exact number of frames. One test needs no scene
 * and covers only the text form of dates.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/base/LogCapture.h"

using namespace engine;
using sdk_test::SdkTest;

namespace {

// With statusAvailable false, a status query answers Unavailable where it would otherwise answer
// Unknown for a cancelled id.
PlatformSdkConfig StartingAt(const char* localTime, bool statusAvailable = true) {
    PlatformSdkConfig config;
    config.notifications.localStartTime = localTime;
    config.notifications.statusAvailable = statusAvailable;
    return config;
}

LocalNotification Notification(LocalDateTime fireTime) {
    LocalNotification n;
    n.title = "Shop";
    n.text = "Customers are waiting";
    n.fireTime = fireTime;
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    return n;
}

}  // namespace

TEST(LocalDateTimeText, ParsesAndPrintsTheDefaultForm) {
    LocalDateTime t;
    ASSERT_TRUE(LocalDateTime::TryParse("2024-02-28 23:30:05", t));
    EXPECT_EQ(t.ToString(), "2024-02-28 23:30:05");
    // One hour leads to 00:30:05 on 29 February and the other 24 to the same time on 1 March.
    EXPECT_EQ(t.AddHours(25).ToString(), "2024-03-01 00:30:05");  // a leap year
    // This is the last hour before 1970, as dates on that side of the Unix epoch must print
    // correctly too.
    EXPECT_EQ(LocalDateTime::FromCivil(1969, 12, 31, 23, 0, 0).ToString(), "1969-12-31 23:00:00");
    // In turn: a day that February lacks, a month of one digit, a T in place of the space, no text
    // and an hour past 23. Parsing refuses these rather than normalising them, so 30 February does
    // not turn into 1 March.
    for (const char* bad :
         {"2024-02-30 10:00:00", "2024-1-01 10:00:00", "2024-01-01T10:00:00", "", "2024-01-01 24:00:00"})
        EXPECT_FALSE(LocalDateTime::TryParse(bad, t)) << bad;
}

TEST_F(SdkTest, ANotificationIsDeliveredWhenTheDevicesLocalTimeReachesItsFireTime) {
    LocalNotificationsSdk& service = Install(StartingAt("2024-05-01 10:00:00")).Notifications();
    std::vector<ReceivedNotification> received;
    service.NotificationReceived.Subscribe([&](const ReceivedNotification& n) { received.push_back(n); });
    service.RegisterNotificationChannel({"channel_id", "Default Channel", 3, "Generic notifications"});
    harness->StepFrames(4);  // one second later
    EXPECT_EQ(service.LocalNow().ToString(), "2024-05-01 10:00:01");
    // Sent at 10:00:01 for 10:00:04, which is three seconds or twelve frames ahead: eleven steps
    // leave it pending and the twelfth delivers it.
    int id = service.SendNotification(Notification(service.LocalNow().AddSeconds(3)), "channel_id");
    EXPECT_EQ(id, 1);
    EXPECT_EQ(service.CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    harness->StepFrames(11);
    EXPECT_TRUE(received.empty());
    harness->Step();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 1);
    EXPECT_EQ(received[0].channel, "channel_id");
    EXPECT_EQ(received[0].title, "Shop");
    EXPECT_EQ(received[0].fireTime.ToString(), "2024-05-01 10:00:04");
    EXPECT_EQ(service.CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);
    // Cancelling also works after delivery: the id is forgotten and its status goes from Delivered
    // to Unknown.
    service.CancelNotification(id);
    EXPECT_EQ(service.CheckScheduledNotificationStatus(id), NotificationStatus::Unknown);
    // Status queries are logged as well, so each check of the status above adds a line here.
    // Adding or moving one changes this list.
    EXPECT_EQ(Lines("notifications.log"),
              (std::vector<std::string>{
                  "register_channel id=channel_id name=\"Default Channel\" importance=3 "
                  "description=\"Generic notifications\"",
                  "send id=1 channel=channel_id title=\"Shop\" text=\"Customers are waiting\" "
                  "fire_time=\"2024-05-01 10:00:04\" small_icon=\"icon_small\" large_icon=\"icon_large\"",
                  "status id=1 status=scheduled",
                  "delivered id=1 channel=channel_id",
                  "status id=1 status=delivered",
                  "cancel id=1",
                  "status id=1 status=unknown",
              }));
}

TEST_F(SdkTest, CancelledUnknownChannelAndUnavailableStatus) {
    LocalNotificationsSdk& service = Install(StartingAt("2024-05-01 10:00:00", false)).Notifications();
    int received = 0;
    service.NotificationReceived.Subscribe([&](const ReceivedNotification&) { ++received; });
    // The refused send is logged with id -1 but uses up no number, which is why the next
    // notification still gets id 1.
    EXPECT_EQ(service.SendNotification(Notification(service.LocalNow()), "nowhere"), -1);
    service.RegisterNotificationChannel({"channel_id", "Default Channel", 3, "Generic notifications"});
    int id = service.SendNotification(Notification(service.LocalNow().AddHours(1)), "channel_id");
    service.CancelNotification(id);
    service.CancelNotification(42);
    // 3700 seconds go past the fire time one hour ahead, so a cancelled notification that was
    // still queued would be counted.
    harness->StepSeconds(3700);
    EXPECT_EQ(received, 0);
    EXPECT_EQ(service.CheckScheduledNotificationStatus(id), NotificationStatus::Unavailable);
    auto lines = Lines("notifications.log");
    // The refused send, the channel, the accepted send, two cancels and the status make six lines;
    // a delivery would add a seventh.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].substr(0, 14), "send id=-1 cha");
    // 24 is the length of the expected ending with its leading space, so a change to that text
    // needs a new number here.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 24), " dropped=unknown_channel");
    EXPECT_EQ(lines[3], "cancel id=1");
    EXPECT_EQ(lines[4], "cancel id=42 (none)");
    EXPECT_EQ(lines[5], "status id=1 status=unavailable");
}

TEST_F(SdkTest, DeliverNowAndRaiseReceivedReachTheAppAtTheNextPump) {
    LocalNotificationsSdk& service = Install(StartingAt("2024-05-01 10:00:00")).Notifications();
    std::vector<int> received;
    service.NotificationReceived.Subscribe([&](const ReceivedNotification& n) { received.push_back(n.id); });
    service.RegisterNotificationChannel({"channel_id", "Default Channel", 3, "Generic notifications"});
    int id = service.SendNotification(Notification(service.LocalNow().AddHours(24)), "channel_id");
    // This skips the wait for a fire time a day ahead, but the callback still waits for the next
    // pump.
    service.DeliverNow(id);
    // This notification was not sent through the service. It reaches the subscriber after id 1, in
    // the order of the calls, but leaves no record, so its status is Unknown.
    service.RaiseReceived({77, "Pushed", "From a server", "channel_id", service.LocalNow()});
    EXPECT_TRUE(received.empty());
    harness->Step();
    EXPECT_EQ(received, (std::vector<int>{1, 77}));
    EXPECT_EQ(service.CheckScheduledNotificationStatus(77), NotificationStatus::Unknown);
    service.DeliverNow(id);  // delivered already
    // 90000 seconds are 25 hours, one hour more than the original fire time was ahead.
    harness->StepSeconds(90000);
    EXPECT_EQ(received.size(), 2u);  // the original fire time does not deliver it again
}

TEST_F(SdkTest, AMalformedStartTimeFallsBackToTheMachinesTime) {
    // The capture has to exist before Install, because the warning is logged while the SDKs are
    // being set up.
    LogCapture log;
    Install(StartingAt("tomorrow"));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "The local start time \"tomorrow\" is not of the form yyyy-MM-dd "
                        "HH:mm:ss; the machine's local time is used"),
              1);
}
