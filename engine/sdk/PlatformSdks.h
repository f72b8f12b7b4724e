#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdk/AdMediationSdk.h"
#include "engine/sdk/AnalyticsBackendSdk.h"
#include "engine/sdk/CrashReporterSdk.h"
#include "engine/sdk/LocalNotificationsSdk.h"
#include "engine/sdk/PlatformReadinessCheck.h"
#include "engine/sdk/SdkClock.h"
#include "engine/sdk/SdkLog.h"
#include "engine/sdk/SdkScheduler.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

class Scene;

// The settings of all simulated SDKs, as one record (an app reads it from a JSON file).
struct PlatformSdkConfig : Serializable {
    PlatformReadinessCheck::Config readiness;
    AdMediationSdk::Config ads;
    AnalyticsBackendSdk::Config analytics;
    LocalNotificationsSdk::Config notifications;

    void Fields(FieldVisitor& visitor) override;
    // Members present in the file replace the defaults. False, with one warning naming the file
    // and the reason, when it cannot be read or parsed.
    static bool LoadFile(const std::string& path, PlatformSdkConfig& config);
};

// The platform services outside the game, simulated: the readiness check, two analytics
// back-ends ("firebase", "appmetrica"), the crash reporter, the ad-mediation SDK and the
// local-notifications service. They share one clock and one timeline, pumped once per frame on
// the main thread by the scene's SdkDispatchSystem, and each records what it is asked in its log
// under "<data directory>/sdk/". Randomness comes from the seed the app passes, in a stream per
// SDK apart from the game's, so a seeded run repeats and the SDKs never change the game's draws.
class PlatformSdks {
public:
    explicit PlatformSdks(std::uint64_t seed, PlatformSdkConfig config = {});
    ~PlatformSdks();
    PlatformSdks(const PlatformSdks&) = delete;
    PlatformSdks& operator=(const PlatformSdks&) = delete;

    SdkClock& Clock() { return clock_; }
    SdkScheduler& Scheduler() { return scheduler_; }
    PlatformReadinessCheck& Readiness() { return *readiness_; }
    AnalyticsBackendSdk& FirebaseAnalytics() { return firebaseAnalytics_; }
    AnalyticsBackendSdk& AppMetrica() { return appMetrica_; }
    CrashReporterSdk& CrashReporter() { return crashReporter_; }
    AdMediationSdk& Ads() { return ads_; }
    LocalNotificationsSdk& Notifications() { return notifications_; }

    std::uint64_t Seed() const { return seed_; }
    const PlatformSdkConfig& Config() const { return config_; }

    // Main thread, once per frame: publishes the frame's real time and runs the SDK work that is
    // due, delivering its notifications.
    void Pump(double realNow);

    // The SDKs of `scene`: those of its SdkDispatchSystem, which is added with default settings
    // and the scene's seed when the app did not install one. Adding a system is not allowed
    // while the scene runs its systems, so components ask for the SDKs while the scene loads.
    static std::shared_ptr<PlatformSdks> Of(Scene& scene);
    // Of the active scene; null, with a warning, when there is none.
    static std::shared_ptr<PlatformSdks> OfActiveScene();

private:
    std::uint64_t seed_;
    PlatformSdkConfig config_;
    SdkClock clock_;
    SdkScheduler scheduler_;
    SdkLog platformLog_;
    SdkLog analyticsLog_;
    SdkLog crashLog_;
    SdkLog adsLog_;
    SdkLog notificationsLog_;
    AnalyticsBackendSdk firebaseAnalytics_;
    AnalyticsBackendSdk appMetrica_;
    CrashReporterSdk crashReporter_;
    AdMediationSdk ads_;
    LocalNotificationsSdk notifications_;
    // Last: destroyed first, so that a platform thread still completing finds every other SDK alive.
    std::unique_ptr<PlatformReadinessCheck> readiness_;
};

}  // namespace engine
