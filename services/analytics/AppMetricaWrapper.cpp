/*
 * Ends both overloads in one send: a level end becomes a dictionary with the level's identifier
 * and number, then takes the dictionary path, where each value keeps its own type. Without SDKs
 * for the active scene the event is dropped without a log line.
 */
#include "services/analytics/AppMetricaWrapper.h"

#include "engine/sdk/PlatformSdks.h"

namespace magicshop {

void AppMetricaWrapper::LogEvent(const std::string& eventName, const LevelAnalyticsData& levelAnalyticsData) {
    AnalyticsDictionary data;
    data.Add(LevelAnalyticsData::LevelIDName, levelAnalyticsData.LevelID);
    data.Add(LevelAnalyticsData::LevelNumberName, levelAnalyticsData.LevelNumber);
    LogEvent(eventName, data);
}

void AppMetricaWrapper::LogEvent(const std::string& eventName, const AnalyticsDictionary& data) {
    auto sdks = engine::PlatformSdks::OfActiveScene();
    if (!sdks) return;
    engine::SdkParameters parameters;
    parameters.reserve(data.size());
    for (const auto& [key, value] : data) parameters.push_back({key, value.SdkValue()});
    sdks->AppMetrica().LogEvent(eventName, parameters);
}

}  // namespace magicshop
