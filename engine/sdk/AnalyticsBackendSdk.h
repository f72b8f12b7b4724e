#pragma once
#include <atomic>
#include <string>
#include <string_view>

#include "engine/sdk/SdkValue.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

class SdkLog;

// One mobile analytics back-end: it takes named events with parameters and sends them on (here:
// records them in its log, "firebase event=Building_builded params={...}"). Fire and forget, as
// on a device: no answer comes back. Safe from any thread.
class AnalyticsBackendSdk {
public:
    struct Config : Serializable {
        // Whether events are collected before the app enables collection.
        bool collectionEnabledAtStart = true;
        void Fields(FieldVisitor& visitor) override;
    };

    // `name` starts each of its log lines ("firebase", "appmetrica").
    AnalyticsBackendSdk(std::string name, Config config, SdkLog& log);

    void SetAnalyticsCollectionEnabled(bool enabled);
    bool IsCollectionEnabled() const { return collectionEnabled_.load(); }

    // While collection is disabled the event is dropped (and the log says so).
    void LogEvent(std::string_view eventName, const SdkParameters& parameters);

    // Events sent (not dropped) so far.
    int SentCount() const { return sentCount_.load(); }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    SdkLog& log_;
    std::atomic<bool> collectionEnabled_;
    std::atomic<int> sentCount_{0};
};

}  // namespace engine
