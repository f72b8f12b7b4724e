#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "services/notifications/MobileNotificationsData.h"

namespace engine {
class PlatformSdks;
struct ReceivedNotification;
}  // namespace engine

namespace magicshop {

class AnalyticsWrapper;

// Schedules one local notification through the device's notifications service, with a text from
// the editor's list and a fire time some hours ahead, and reports what became of each received
// notification as the analytics event "notification" ("push" = its status).
class MobileNotificationsComponent : public engine::Component {
public:
    static constexpr const char* ChannelId = "channel_id";
    static constexpr const char* ChannelName = "Default Channel";
    static constexpr const char* ChannelDescription = "Generic notifications";
    static constexpr int ChannelImportance = 3;  // the platform's default level
    static constexpr const char* NotificationReceivedText = "Notification Received";
    static constexpr const char* NotificationCreatedText = "Notification is Create";
    static constexpr const char* NotificationInitializedText = "Notification is initialize";
    static constexpr const char* EventName = "notification";
    static constexpr const char* PushKey = "push";
    static constexpr float AnalyticsSearchSeconds = 5;

    MobileNotificationsComponent() { RequestFrameCalls(0); }

    bool useTestMode = false;
    std::vector<MobileNotificationsData> mobileNotificationsDatas;
    bool notificationCreated = false;
    int currentId = 0;

    // Schedules a notification with an entry chosen at random.
    void CreateNotification();
    // Schedules the entry at `indexListData`; an index outside the list chooses at random.
    void CreateNotification(int indexListData);
    // Cancels the notification this component scheduled, if any.
    void CancelCurrentNotification();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnAnalyticsFound(std::shared_ptr<AnalyticsWrapper> wrapper);
    void LogReceivedDetails(const engine::ReceivedNotification& notification);
    void ReportStatus(const engine::ReceivedNotification& notification);
    engine::PlatformSdks& Sdks();

    std::shared_ptr<AnalyticsWrapper> analyticsWrapper;
    std::shared_ptr<engine::PlatformSdks> sdks_;
    std::vector<engine::EventToken> receivedTokens_;
};

}  // namespace magicshop
