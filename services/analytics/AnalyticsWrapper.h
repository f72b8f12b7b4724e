#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/registry/ISingleComponent.h"
#include "services/analytics/AnalyticsValue.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/LevelAnalyticsData.h"

namespace magicshop {

// The one way out for analytics events: each event goes to every back-end (Firebase, then
// AppMetrica) and can be written to the log. Only a mobile platform sends; elsewhere the event is
// logged and dropped. Until the platform's dependencies are resolved events are kept (with a
// warning each) and sent, in order, once they are: by SendPending, which the Analytics component
// calls every frame, or before the next event. Main thread; the readiness itself arrives on the
// platform's thread and is only read here.
class AnalyticsWrapper : public ISingleComponent {
public:
    static constexpr const char* Ads = "ads";
    static constexpr const char* AnalyticNotInitialize = "Analytic is not initialize";

    std::vector<std::shared_ptr<IAnalytics>> analyticsList;
    std::string isNotMobile = "Is not mobile platform.";

    // Starts resolving the platform's dependencies.
    void Init();

    void ReportEvent(const std::string& eventName, const AnalyticsDictionary& data, bool debugLog);
    // The same for the event "ads", except that the event is sent before the debug lines are written.
    void ReportAdsEvent(const AnalyticsDictionary& data, bool debugLog);
    // The level-end event, named by the result.
    void LevelEnd(const LevelAnalyticsData& levelAnalyticsData, bool debugLog);

    // Once the platform is ready, sends the events kept until then, in the order they came.
    void SendPending();
    bool HasPending() const { return !pending_.empty(); }

    // Events kept at most while the platform is not ready (it may never be); later ones are
    // dropped with a warning.
    static constexpr size_t kMaxPending = 256;

private:
    // An event raised before the platform was ready: a dictionary event, or a level end.
    struct PendingEvent {
        std::string eventName;
        AnalyticsDictionary data;
        std::optional<LevelAnalyticsData> levelData;
    };

    void EnsureBackends();
    void Send(const std::string& eventName, const AnalyticsDictionary& data);
    void SendLevelEnd(const std::string& eventName, const LevelAnalyticsData& levelAnalyticsData);
    // False (the event is kept, or dropped when too many are) while the platform is not ready;
    // true, after the kept events went out, when it is.
    bool ReadyToSend(PendingEvent event);
    static void WriteDebugLines(const std::string& eventName, const AnalyticsDictionary& data);

    std::vector<PendingEvent> pending_;
    bool warnedFull_ = false;
};

}  // namespace magicshop
