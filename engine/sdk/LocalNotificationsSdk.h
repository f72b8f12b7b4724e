#pragma once
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/sdk/LocalDateTime.h"
#include "engine/sdk/SdkNotification.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

class SdkClock;
class SdkLog;
class SdkScheduler;

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;  // the platform's default level
    std::string description;
};

struct LocalNotification {
    std::string title;
    std::string text;
    LocalDateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
};

// What the platform knows of a notification it was asked to show. Unavailable: this device cannot
// tell; Unknown: no such notification (never sent, or cancelled).
enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };
const char* NotificationStatusName(NotificationStatus status);

struct ReceivedNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string channel;
    LocalDateTime fireTime;
};

// The device's local-notifications service: channels, scheduling at a local date and time,
// cancelling, status, and the notification-received notification (while the app runs, when a
// notification's fire time comes).
//
// The device's local time is the configured start time (or the machine's local time when the SDKs
// were made) plus the real seconds of the scene's clock, so in a headless run notifications fire
// after the same number of (virtual) seconds every time. Received notifications are delivered on
// the main thread by the dispatch system's pump. Recorded in "sdk/notifications.log".
class LocalNotificationsSdk {
public:
    struct Config : Serializable {
        // With false every status query answers Unavailable (older devices cannot tell).
        bool statusAvailable = true;
        // "yyyy-MM-dd HH:mm:ss"; empty: the machine's local time when the SDKs are made.
        std::string localStartTime;
        void Fields(FieldVisitor& visitor) override;
    };

    LocalNotificationsSdk(Config config, SdkScheduler& scheduler, const SdkClock& clock, SdkLog& log);
    LocalNotificationsSdk(const LocalNotificationsSdk&) = delete;
    LocalNotificationsSdk& operator=(const LocalNotificationsSdk&) = delete;

    SdkNotification<const ReceivedNotification&> NotificationReceived;

    // Registering a channel again updates it.
    void RegisterNotificationChannel(const NotificationChannel& channel);
    // The notification's id (from 1 up); -1 when the channel was never registered (nothing is
    // scheduled then, as the platform drops notifications of unknown channels).
    int SendNotification(const LocalNotification& notification, std::string_view channelId);
    void CancelNotification(int id);
    NotificationStatus CheckScheduledNotificationStatus(int id) const;

    LocalDateTime LocalNow() const;

    // Brings a scheduled notification's fire time to now: it is delivered at the next pump.
    void DeliverNow(int id);
    // Delivers `notification` to the app at the next pump without changing what the service
    // knows, as the platform does for notifications the app did not schedule (a push from a
    // server) or reports late (one still listed as scheduled).
    void RaiseReceived(const ReceivedNotification& notification);

private:
    struct Record {
        LocalNotification notification;
        std::string channel;
        NotificationStatus status = NotificationStatus::Scheduled;
        std::uint64_t generation = 0;
    };
    void ScheduleDeliveryLocked(int id, Record& record, double afterSeconds);
    void Deliver(int id, std::uint64_t generation);

    Config config_;
    SdkScheduler& scheduler_;
    const SdkClock& clock_;
    SdkLog& log_;
    LocalDateTime start_;
    mutable std::mutex mutex_;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, Record> records_;
    int nextId_ = 1;
    std::uint64_t nextGeneration_ = 0;
};

}  // namespace engine
