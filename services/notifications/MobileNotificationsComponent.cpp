/*
 * Schedules local notifications from a list of candidates and reports the received ones to
 * analytics. Awake fetches the platform's SDKs and Start begins a search for the analytics
 * wrapper; the handlers for received notifications are subscribed only when that search calls
 * back, and OnDestroy removes them. Creating a notification keeps its id in currentId for a later
 * cancel, while the handlers use the id of the notification they are given.
 */
#include "services/notifications/MobileNotificationsComponent.h"

#include <climits>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/sdk/PlatformSdks.h"
#include "services/analytics/AnalyticsWrapper.h"

namespace magicshop {

void MobileNotificationsComponent::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("useTestMode", useTestMode);
    engine::Visit(visitor, "mobileNotificationsDatas", mobileNotificationsDatas);
}

// Found while the scene loads: later the first lookup could come from inside a scene system's
// update, where adding the SDKs' dispatch system is not allowed.
void MobileNotificationsComponent::Awake() {
    sdks_ = engine::PlatformSdks::Of(GetScene());
}

// Needs Awake to have found the SDKs, as the pointer is dereferenced as it stands.
engine::PlatformSdks& MobileNotificationsComponent::Sdks() {
    return *sdks_;
}

void MobileNotificationsComponent::Start() {
    MC::Instance()->GetSingleComponentsAsync<AnalyticsWrapper>(
        this, [this](std::shared_ptr<AnalyticsWrapper> wrapper) { OnAnalyticsFound(std::move(wrapper)); },
        AnalyticsSearchSeconds);
}

void MobileNotificationsComponent::OnAnalyticsFound(std::shared_ptr<AnalyticsWrapper> wrapper) {
    analyticsWrapper = std::move(wrapper);
    if (useTestMode) engine::Log::Info(NotificationInitializedText);
    auto& received = Sdks().Notifications().NotificationReceived;
    if (useTestMode) {
        // The handlers capture this, so their tokens are kept for OnDestroy to unsubscribe. In
        // test mode a received notification is both logged and reported.
        receivedTokens_.push_back(
            received.Subscribe([this](const engine::ReceivedNotification& n) { LogReceivedDetails(n); }));
        engine::Log::Info(NotificationReceivedText);
    }
    receivedTokens_.push_back(
        received.Subscribe([this](const engine::ReceivedNotification& n) { ReportStatus(n); }));
}

void MobileNotificationsComponent::OnDestroy() {
    // Without the SDKs nothing can have been subscribed, so there is nothing to undo.
    if (!sdks_) return;
    for (engine::EventToken token : receivedTokens_)
        sdks_->Notifications().NotificationReceived.Unsubscribe(token);
    receivedTokens_.clear();
}

void MobileNotificationsComponent::CreateNotification() {
    // INT_MAX is never below the size of the list, so the overload takes its random branch.
    CreateNotification(INT_MAX);
}

void MobileNotificationsComponent::CreateNotification(int indexListData) {
    const int count = static_cast<int>(mobileNotificationsDatas.size());
    if (count == 0) {
        engine::Log::Warning("There is no notification to create: the notification list is empty");
        return;
    }
    // With three entries, 1 stays 1, while -1 or 3 is replaced by 0, 1 or 2. The empty list has
    // returned above, so the range holds at least one index.
    if (indexListData < 0 || indexListData >= count) indexListData = engine::Random::Shared().Range(0, count);
    auto& service = Sdks().Notifications();
    // The channel is registered ahead of the send below, which names it by ChannelId.
    service.RegisterNotificationChannel({ChannelId, ChannelName, ChannelImportance, ChannelDescription});
    const MobileNotificationsData& data = mobileNotificationsDatas[static_cast<size_t>(indexListData)];
    engine::LocalNotification notification;
    notification.title = data.Title;
    notification.text = data.Text;
    notification.smallIcon = data.SmallIcon;
    notification.largeIcon = data.LargeIcon;
    // Counted from the service's own clock: MinTime 2 and MaxTime 5 give 2, 3 or 4 hours ahead.
    notification.fireTime =
        service.LocalNow().AddHours(engine::Random::Shared().Range(data.MinTime, data.MaxTime));
    // Replaces the id of an earlier notification, so only the latest one can be cancelled through
    // this component.
    currentId = service.SendNotification(notification, ChannelId);
    notificationCreated = true;
    if (useTestMode) engine::Log::Info(NotificationCreatedText);
}

void MobileNotificationsComponent::CancelCurrentNotification() {
    // The flag decides, not the id: currentId starts at 0, which would not show whether something
    // was scheduled.
    if (!notificationCreated) return;
    Sdks().Notifications().CancelNotification(currentId);
}

void MobileNotificationsComponent::LogReceivedDetails(const engine::ReceivedNotification& notification) {
    engine::Log::Info("Notification received : " + std::to_string(notification.id) + "\n" +
                      "Notification received: " + "\n" + " .Title: " + notification.title + "\n" +
                      " .Body: " + notification.text + "\n" + " .Channel: " + notification.channel + "\n" +
                      " .FireTime: " + notification.fireTime.ToString());
}

void MobileNotificationsComponent::ReportStatus(const engine::ReceivedNotification& notification) {
    auto& service = Sdks().Notifications();
    engine::NotificationStatus status = service.CheckScheduledNotificationStatus(notification.id);
    AnalyticsDictionary data;
    switch (status) {
        case engine::NotificationStatus::Unknown:
            data.Add(PushKey, "unknown");
            break;
        case engine::NotificationStatus::Scheduled:
            data.Add(PushKey, "scheduled");
            break;
        case engine::NotificationStatus::Delivered:
            data.Add(PushKey, "delivered");
            break;
        case engine::NotificationStatus::Unavailable:
            break;  // sent without parameters
    }
    if (analyticsWrapper) analyticsWrapper->ReportEvent(EventName, data, useTestMode);
    // Done after the status was read and reported; with another status the notification is left
    // alone.
    if (status == engine::NotificationStatus::Delivered) service.CancelNotification(notification.id);
}

}  // namespace magicshop
