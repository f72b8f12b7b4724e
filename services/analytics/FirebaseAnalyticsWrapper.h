#pragma once
#include "services/analytics/IAnalytics.h"

namespace magicshop {

// Sends events to the Firebase analytics back-end of the active scene's platform. Every
// dictionary value goes as text; a missing value, or one whose text is empty, goes as "null".
class FirebaseAnalyticsWrapper final : public IAnalytics {
public:
    void LogEvent(const std::string& eventName, const LevelAnalyticsData& levelAnalyticsData) override;
    void LogEvent(const std::string& eventName, const AnalyticsDictionary& data) override;
};

}  // namespace magicshop
