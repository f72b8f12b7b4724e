/*
 * Sending a notification stores a record under a new id and posts a timer to the scheduler; when
 * the timer runs, Deliver marks the record and raises NotificationReceived. Timers are not
 * withdrawn on cancelling or rescheduling: a generation number in the record tells Deliver which
 * ones are stale. One mutex guards the channels, records and counters, and Deliver releases it
 * before the app's handlers run. RaiseReceived bypasses the records altogether.
 */
#include "engine/sdk/LocalNotificationsSdk.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/sdk/SdkClock.h"
#include "engine/sdk/SdkLog.h"
#include "engine/sdk/SdkScheduler.h"
#include "engine/sdk/SdkValue.h"

namespace engine {

const char* NotificationStatusName(NotificationStatus status) {
    switch (status) {
        case NotificationStatus::Unavailable:
            return "unavailable";
        case NotificationStatus::Unknown:
            return "unknown";
        case NotificationStatus::Scheduled:
            return "scheduled";
        case NotificationStatus::Delivered:
            return "delivered";
    }
    return "unknown";
}

void LocalNotificationsSdk::Config::Fields(FieldVisitor& visitor) {
    visitor.Field("statusAvailable", statusAvailable);
    visitor.Field("localStartTime", localStartTime);
}

LocalNotificationsSdk::LocalNotificationsSdk(Config config, SdkScheduler& scheduler, const SdkClock& clock,
                                             SdkLog& log)
    : config_(std::move(config)), scheduler_(scheduler), clock_(clock), log_(log) {
    // Whatever the source, start_ is then moved back by the clock's present reading, so that
    // LocalNow can simply add a later reading.
    if (config_.localStartTime.empty()) {
        start_ = LocalDateTime::MachineNow();
    } else if (!LocalDateTime::TryParse(config_.localStartTime, start_)) {
        Log::Warning("The local start time \"" + config_.localStartTime +
                     "\" is not of the form yyyy-MM-dd HH:mm:ss; the machine's local time is used");
        start_ = LocalDateTime::MachineNow();
    }
    // The real time at which the device shows `start_` is the clock's time now.
    start_ = start_.AddSeconds(-static_cast<std::int64_t>(std::floor(clock_.Now())));
}

LocalDateTime LocalNotificationsSdk::LocalNow() const {
    // For example, with 14:00:00 shown while the clock read 5.2, start_ is 13:59:55; a reading of
    // 65.9 then gives 14:01:00.
    return start_.AddSeconds(static_cast<std::int64_t>(std::floor(clock_.Now())));
}

void LocalNotificationsSdk::RegisterNotificationChannel(const NotificationChannel& channel) {
    std::lock_guard lock(mutex_);
    channels_[channel.id] = channel;
    log_.Write("register_channel id=" + channel.id + " name=" + QuoteForSdkLog(channel.name) +
               " importance=" + std::to_string(channel.importance) +
               " description=" + QuoteForSdkLog(channel.description));
}

int LocalNotificationsSdk::SendNotification(const LocalNotification& notification,
                                            std::string_view channelId) {
    std::lock_guard lock(mutex_);
    std::string details = " channel=" + std::string(channelId) +
                          " title=" + QuoteForSdkLog(notification.title) +
                          " text=" + QuoteForSdkLog(notification.text) +
                          " fire_time=" + QuoteForSdkLog(notification.fireTime.ToString()) +
                          " small_icon=" + QuoteForSdkLog(notification.smallIcon) +
                          " large_icon=" + QuoteForSdkLog(notification.largeIcon);
    // Tested before an id is taken, so a refused send uses up no number and leaves no record.
    if (channels_.find(std::string(channelId)) == channels_.end()) {
        log_.Write("send id=-1" + details + " dropped=unknown_channel");
        return -1;
    }
    // The counter only goes up, so a cancelled notification's id is not handed out again.
    const int id = nextId_++;
    Record& record = records_[id];
    record.notification = notification;
    record.channel = std::string(channelId);
    log_.Write("send id=" + std::to_string(id) + details);
    // Whole seconds: a fire time of 14:00:10 at local 14:00:00 gives 10. A fire time already past
    // gives a negative delay, which is passed on as it is.
    double seconds = static_cast<double>(notification.fireTime.SecondsSince(LocalNow()));
    ScheduleDeliveryLocked(id, record, seconds);
    return id;
}

void LocalNotificationsSdk::ScheduleDeliveryLocked(int id, Record& record, double afterSeconds) {
    // A fresh number for each scheduling makes earlier timers for the same id stale. The caller
    // must hold mutex_.
    record.generation = ++nextGeneration_;
    const std::uint64_t generation = record.generation;
    // The timer carries the id and generation rather than a reference to the record, which may be
    // erased before it runs. It also holds `this`, so the service must still exist then.
    scheduler_.PostAfter(afterSeconds, [this, id, generation] { Deliver(id, generation); });
}

void LocalNotificationsSdk::Deliver(int id, std::uint64_t generation) {
    ReceivedNotification received;
    {
        std::lock_guard lock(mutex_);
        auto it = records_.find(id);
        // Ignores a timer whose notification was cancelled, rescheduled or already delivered. If a
        // send got generation 1 and DeliverNow then posted generation 2, timer 2 delivers, and
        // timer 1 later finds 2 in the record and returns.
        if (it == records_.end() || it->second.generation != generation ||
            it->second.status != NotificationStatus::Scheduled)
            return;
        it->second.status = NotificationStatus::Delivered;
        const LocalNotification& n = it->second.notification;
        // Copied under the lock, because another thread may cancel the notification and erase the
        // record once the lock is released.
        received = ReceivedNotification{id, n.title, n.text, it->second.channel, n.fireTime};
        log_.Write("delivered id=" + std::to_string(id) + " channel=" + it->second.channel);
    }
    // Called without the lock, so a handler can send or cancel notifications; mutex_ is not
    // recursive and would deadlock.
    NotificationReceived.Deliver(received);
}

void LocalNotificationsSdk::CancelNotification(int id) {
    std::lock_guard lock(mutex_);
    // The posted timer stays with the scheduler and finds no record when it runs. A delivered
    // notification can be cancelled too, after which its status is Unknown.
    bool existed = records_.erase(id) > 0;
    log_.Write("cancel id=" + std::to_string(id) + (existed ? "" : " (none)"));
}

NotificationStatus LocalNotificationsSdk::CheckScheduledNotificationStatus(int id) const {
    std::lock_guard lock(mutex_);
    // Remains the answer when the configuration withholds status, even for an id that has a
    // record.
    NotificationStatus status = NotificationStatus::Unavailable;
    if (config_.statusAvailable) {
        auto it = records_.find(id);
        status = it == records_.end() ? NotificationStatus::Unknown : it->second.status;
    }
    log_.Write("status id=" + std::to_string(id) + " status=" + NotificationStatusName(status));
    return status;
}

void LocalNotificationsSdk::DeliverNow(int id) {
    std::lock_guard lock(mutex_);
    auto it = records_.find(id);
    if (it == records_.end() || it->second.status != NotificationStatus::Scheduled) {
        log_.Write("deliver_now id=" + std::to_string(id) + " ignored reason=not_scheduled");
        return;
    }
    log_.Write("deliver_now id=" + std::to_string(id));
    // The new generation disables the original timer. The status stays Scheduled until Deliver
    // runs, so a second call before that is accepted and replaces this timer in turn.
    ScheduleDeliveryLocked(id, it->second, 0);
}

void LocalNotificationsSdk::RaiseReceived(const ReceivedNotification& notification) {
    log_.Write("raise_received id=" + std::to_string(notification.id) + " channel=" + notification.channel);
    // The task keeps its own copy, since the caller's object may be gone by the time it runs.
    scheduler_.PostAfter(0, [this, notification] { NotificationReceived.Deliver(notification); });
}

}  // namespace engine
