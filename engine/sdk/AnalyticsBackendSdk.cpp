/*
 * Turns each event into one text line, then either counts and logs it or logs it as dropped,
 * depending on an atomic flag.
 */
#include "engine/sdk/AnalyticsBackendSdk.h"

#include "engine/sdk/SdkLog.h"

namespace engine {

void AnalyticsBackendSdk::Config::Fields(FieldVisitor& visitor) {
    visitor.Field("collectionEnabledAtStart", collectionEnabledAtStart);
}

AnalyticsBackendSdk::AnalyticsBackendSdk(std::string name, Config config, SdkLog& log)
    : name_(std::move(name)), log_(log), collectionEnabled_(config.collectionEnabledAtStart) {}

void AnalyticsBackendSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_.store(enabled);
    log_.Write(name_ + " collection_enabled=" + (enabled ? "true" : "false"));
}

void AnalyticsBackendSdk::LogEvent(std::string_view eventName, const SdkParameters& parameters) {
    std::string line =
        name_ + " event=" + std::string(eventName) + " params=" + SdkParametersLogText(parameters);
    // The flag is read once per event, so switching it from another thread after this point
    // affects only later events.
    if (!collectionEnabled_.load()) {
        log_.Write(line + " dropped=collection_disabled");
        return;
    }
    ++sentCount_;
    log_.Write(line);
}

}  // namespace engine
