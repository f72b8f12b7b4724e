/*
 * Takes each report through the same gates: a platform check, creation of the back-ends on first
 * use, and ReadyToSend, which decides between sending now and keeping a copy. Dictionary events
 * and level ends share one kept list, so their relative order survives the wait. The flush uses
 * the same two send methods as fresh events.
 */
#include "services/analytics/AnalyticsWrapper.h"

#include "engine/base/DevicePlatform.h"
#include "engine/base/Log.h"
#include "services/analytics/AppMetricaWrapper.h"
#include "services/analytics/FirebaseAnalyticsWrapper.h"
#include "services/analytics/FirebaseInitializer.h"

namespace magicshop {

void AnalyticsWrapper::Init() {
    FirebaseInitializer::InitFirebase();
}

void AnalyticsWrapper::EnsureBackends() {
    // A list that already has entries is left alone, including one filled from outside through the
    // public member.
    if (!analyticsList.empty()) return;
    // This order is the sending order.
    analyticsList.push_back(std::make_shared<FirebaseAnalyticsWrapper>());
    analyticsList.push_back(std::make_shared<AppMetricaWrapper>());
}

void AnalyticsWrapper::WriteDebugLines(const std::string& eventName, const AnalyticsDictionary& data) {
    for (const auto& [key, value] : data)
        engine::Log::Info(
            engine::FormatMessage("Event Name : {0} | {1} | {2}", {eventName, key, value.ToText()}));
}

bool AnalyticsWrapper::ReadyToSend(PendingEvent event) {
    if (FirebaseInitializer::IsFixDependencies()) {
        // Kept events go out before the caller sends its own, so a new event cannot overtake older
        // ones.
        SendPending();
        return true;
    }
    engine::Log::Warning(AnalyticNotInitialize);
    // With 256 events kept, the 257th is dropped and logs the second warning; warnedFull_ is never
    // reset, so that warning comes once per wrapper, while the one above comes for every event.
    if (pending_.size() < kMaxPending) {
        pending_.push_back(std::move(event));
    } else if (!warnedFull_) {
        warnedFull_ = true;
        engine::Log::Warning("The analytics platform is still not ready: " + std::to_string(kMaxPending) +
                             " events are kept, later ones are dropped");
    }
    return false;
}

void AnalyticsWrapper::SendPending() {
    if (pending_.empty() || !FirebaseInitializer::IsFixDependencies()) return;
    std::vector<PendingEvent> events;
    // Emptying pending_ before sending means that a nested call finds nothing left to send, so no
    // event goes out twice, and the loop runs over a list nobody else changes.
    events.swap(pending_);
    for (const PendingEvent& event : events) {
        // A level end is recognised by its filled levelData; its dictionary is empty and is not
        // used.
        if (event.levelData)
            SendLevelEnd(event.eventName, *event.levelData);
        else
            Send(event.eventName, event.data);
    }
}

void AnalyticsWrapper::Send(const std::string& eventName, const AnalyticsDictionary& data) {
    for (const auto& backend : analyticsList)
        if (backend) backend->LogEvent(eventName, data);
}

void AnalyticsWrapper::SendLevelEnd(const std::string& eventName, const LevelAnalyticsData& levelAnalyticsData) {
    for (const auto& backend : analyticsList)
        if (backend) backend->LogEvent(eventName, levelAnalyticsData);
}

void AnalyticsWrapper::ReportEvent(const std::string& eventName, const AnalyticsDictionary& data,
                                   bool debugLog) {
    // Off mobile the parameters are logged whatever debugLog says, and no back-end is created. An
    // event without parameters writes no debug line, as there is one line per parameter.
    if (!engine::DevicePlatform::IsMobile()) {
        WriteDebugLines(eventName, data);
        engine::Log::Warning(isNotMobile);
        return;
    }
    EnsureBackends();
    if (debugLog) WriteDebugLines(eventName, data);
    if (ReadyToSend({eventName, data, std::nullopt})) Send(eventName, data);
}

void AnalyticsWrapper::ReportAdsEvent(const AnalyticsDictionary& data, bool debugLog) {
    const std::string eventName = Ads;
    if (!engine::DevicePlatform::IsMobile()) {
        WriteDebugLines(eventName, data);
        engine::Log::Warning(isNotMobile);
        return;
    }
    EnsureBackends();
    if (ReadyToSend({eventName, data, std::nullopt})) Send(eventName, data);
    if (debugLog) WriteDebugLines(eventName, data);
}

void AnalyticsWrapper::LevelEnd(const LevelAnalyticsData& levelAnalyticsData, bool debugLog) {
    const std::string eventName = levelAnalyticsData.GetResult();
    if (debugLog) {
        engine::Log::Info(eventName + ": level_number - " +
                          engine::FormatMessage("{0}, {1}", {std::to_string(levelAnalyticsData.LevelNumber),
                                                             LevelAnalyticsData::LevelIDName}) +
                          " - " + levelAnalyticsData.LevelID);
    }
    // Unlike the dictionary events, a level end off mobile logs its details only when debugLog is
    // set.
    if (!engine::DevicePlatform::IsMobile()) {
        engine::Log::Warning(isNotMobile);
        return;
    }
    EnsureBackends();
    if (ReadyToSend({eventName, {}, levelAnalyticsData})) SendLevelEnd(eventName, levelAnalyticsData);
}

}  // namespace magicshop
