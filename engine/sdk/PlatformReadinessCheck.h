#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/serialization/FieldVisitor.h"

namespace engine {

class SdkClock;
class SdkLog;
class SdkScheduler;

// What the platform's dependency check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

// The platform's readiness check that precedes its analytics and crash reporting: it checks (and
// fixes what it can of) the platform's dependencies and completes on a thread of the platform,
// never on the caller's thread.
//
// Two timings:
// - FrameLocked (the default, for headless runs and tests): the platform thread is held until the
//   first pump whose real time reaches the delay; the main thread then lets it run and waits, inside
//   the pump, until the completion has returned. The completion still runs on the platform thread,
//   but always at the same point of the same frame, so a seeded run repeats exactly.
// - FreeRunning (a phone, a window run): the platform thread sleeps the delay in wall-clock seconds
//   and completes whenever it is done, concurrently with the frame loop, as on a device.
// Destroying the check before a completion ran drops it (the app ended before the platform
// answered) and joins the platform threads.
class PlatformReadinessCheck {
public:
    enum class Timing { FrameLocked, FreeRunning };

    struct Config : Serializable {
        DependencyStatus result = DependencyStatus::Available;
        // FrameLocked: real seconds of the scene's clock; FreeRunning: wall-clock seconds.
        double delaySeconds = 0.5;
        Timing timing = Timing::FrameLocked;
        void Fields(FieldVisitor& visitor) override;
    };

    PlatformReadinessCheck(Config config, SdkScheduler& scheduler, SdkLog& log);
    ~PlatformReadinessCheck();
    PlatformReadinessCheck(const PlatformReadinessCheck&) = delete;
    PlatformReadinessCheck& operator=(const PlatformReadinessCheck&) = delete;

    // Starts one check; `completion` is called once with the status, on the platform thread.
    // The completion must not wait for the main thread (in FrameLocked timing the main thread
    // is waiting for it).
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion);

    const Config& GetConfig() const { return config_; }

private:
    struct Request {
        bool released = false;
        bool done = false;
    };
    // Called with mutex_ held.
    void StartThread(bool frameLocked, const std::shared_ptr<Request>& request,
                     std::function<void(DependencyStatus)> completion);
    void Complete(const std::function<void(DependencyStatus)>& completion);

    Config config_;
    SdkScheduler& scheduler_;
    SdkLog& log_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool shutdown_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
