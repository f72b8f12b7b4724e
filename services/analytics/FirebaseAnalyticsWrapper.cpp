/*
 * Builds the parameters in two ways: a level end is listed directly, with its number as an
 * integer, while a dictionary event has every value turned into text. Either is dropped silently
 * when the active scene has no SDKs.
 */
#include "services/analytics/FirebaseAnalyticsWrapper.h"

#include "engine/sdk/PlatformSdks.h"

namespace magicshop {

void FirebaseAnalyticsWrapper::LogEvent(const std::string& eventName,
                                        const LevelAnalyticsData& levelAnalyticsData) {
    auto sdks = engine::PlatformSdks::OfActiveScene();
    if (!sdks) return;
    engine::SdkParameters parameters{
        {LevelAnalyticsData::LevelIDName, levelAnalyticsData.LevelID},
        {LevelAnalyticsData::LevelNumberName, std::int64_t{levelAnalyticsData.LevelNumber}},
    };
    sdks->FirebaseAnalytics().LogEvent(eventName, parameters);
}

void FirebaseAnalyticsWrapper::LogEvent(const std::string& eventName, const AnalyticsDictionary& data) {
    auto sdks = engine::PlatformSdks::OfActiveScene();
    if (!sdks) return;
    engine::SdkParameters parameters;
    parameters.reserve(data.size());
    for (const auto& [key, value] : data) {
        std::string text = value.ToText();
        // The number 7 is sent as the text "7"; null and empty text both become "null". The
        // emptiness test runs before the move.
        parameters.push_back({key, text.empty() ? std::string("null") : std::move(text)});
    }
    sdks->FirebaseAnalytics().LogEvent(eventName, parameters);
}

}  // namespace magicshop
