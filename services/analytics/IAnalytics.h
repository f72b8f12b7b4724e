/*
 * Declares the interface through which a named event goes to an analytics back-end, with either a
 * level's result or a dictionary of values.
 */
#pragma once
#include <string>

#include "services/analytics/AnalyticsValue.h"
#include "services/analytics/LevelAnalyticsData.h"

namespace magicshop {

// One analytics back-end.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(const std::string& eventName, const LevelAnalyticsData& levelAnalyticsData) = 0;
    virtual void LogEvent(const std::string& eventName, const AnalyticsDictionary& data) = 0;
};

}  // namespace magicshop
