#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/registry/ISingleComponent.h"
#include "services/analytics/AnalyticsValue.h"
#include "services/analytics/IAnalytics.h"
#include "services/analytics/LevelAnalyticsData.h"

namespace magicshop {

// The one way out for analytics events: each event goes to every back-end (Firebase, then
// AppMetrica) and can be written to the log. Only a mobile platform sends; elsewhere the event is
// logged and dropped. Until the platform's dependencies are resolved events are dropped with a
// warning (there is no queue). Main thread.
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

private:
    void EnsureBackends();
    void Send(const std::string& eventName, const AnalyticsDictionary& data);
    static void WriteDebugLines(const std::string& eventName, const AnalyticsDictionary& data);
};

}  // namespace magicshop
