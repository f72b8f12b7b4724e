#pragma once
#include "services/analytics/IAnalytics.h"

namespace magicshop {

// Sends events to the AppMetrica back-end of the active scene's platform, with the dictionary's
// values as they are.
class AppMetricaWrapper final : public IAnalytics {
public:
    void LogEvent(const std::string& eventName, const LevelAnalyticsData& levelAnalyticsData) override;
    void LogEvent(const std::string& eventName, const AnalyticsDictionary& data) override;
};

}  // namespace magicshop
