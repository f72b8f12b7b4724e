/*
 * Runs each check on a thread of its own, which hands the configured status to the completion. In
 * FrameLocked timing that thread and a scheduled task perform a handshake through the request: the
 * task sets `released`, the thread completes and sets `done`. In FreeRunning timing the thread
 * only waits out the delay. All of them share one mutex and one condition variable, so each waiter
 * tests its own condition after a wake-up.
 */
#include "engine/sdk/PlatformReadinessCheck.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "engine/base/Log.h"
#include "engine/sdk/SdkLog.h"
#include "engine/sdk/SdkScheduler.h"
#include "engine/serialization/EnumNameField.h"

namespace engine {
namespace {

// Serves both the settings field and DependencyStatusName, where a status without an entry would
// come out as "UnavailableOther".
constexpr EnumName<DependencyStatus> kStatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};

constexpr EnumName<PlatformReadinessCheck::Timing> kTimingNames[] = {
    {PlatformReadinessCheck::Timing::FrameLocked, "FrameLocked"},
    {PlatformReadinessCheck::Timing::FreeRunning, "FreeRunning"},
};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& entry : kStatusNames)
        if (entry.value == status) return entry.name;
    return "UnavailableOther";
}

void PlatformReadinessCheck::Config::Fields(FieldVisitor& visitor) {
    VisitEnumByName(visitor, "result", result, kStatusNames);
    visitor.Field("delaySeconds", delaySeconds);
    VisitEnumByName(visitor, "timing", timing, kTimingNames);
}

PlatformReadinessCheck::PlatformReadinessCheck(Config config, SdkScheduler& scheduler, SdkLog& log)
    : config_(config), scheduler_(scheduler), log_(log) {}

PlatformReadinessCheck::~PlatformReadinessCheck() {
    {
        // Set under the mutex, so a thread that has just tested its condition but is not yet
        // asleep cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        shutdown_ = true;
    }
    changed_.notify_all();
    // Joined after the lock is released, because woken threads need mutex_ to leave their wait. A
    // completion already running is waited for.
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void PlatformReadinessCheck::Complete(const std::function<void(DependencyStatus)>& completion) {
    log_.Write(std::string("dependencies_checked status=") + DependencyStatusName(config_.result) +
               " thread=platform");
    try {
        // An empty completion is accepted; the status is then only logged.
        if (completion) completion(config_.result);
    } catch (const std::exception& e) {
        // An exception must not end the platform thread (and with it the process).
        Log::Error(std::string("The platform readiness completion failed: ") + e.what());
    } catch (...) {
        Log::Error("The platform readiness completion failed.");
    }
}

void PlatformReadinessCheck::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion) {
    const bool frameLocked = config_.timing == Timing::FrameLocked;
    char text[96];
    std::snprintf(text, sizeof text, "check_dependencies timing=%s delay=%.3f",
                  frameLocked ? "frame_locked" : "free_running", config_.delaySeconds);
    log_.Write(text);

    auto request = std::make_shared<Request>();
    // Held through StartThread, so shutdown cannot begin between the test below and the thread's
    // entry in threads_, where the destructor finds it to join.
    std::lock_guard lock(mutex_);
    if (shutdown_) return;
    try {
        StartThread(frameLocked, request, std::move(completion));
    } catch (const std::exception& e) {
        Log::Error(std::string("The platform readiness check could not start its thread: ") + e.what());
    }
}

void PlatformReadinessCheck::StartThread(bool frameLocked, const std::shared_ptr<Request>& request,
                                         std::function<void(DependencyStatus)> completion) {
    if (frameLocked) {
        // Started before the task is posted: if the thread cannot be created, the exception leaves
        // no task behind waiting for a `done` that nobody would set.
        threads_.emplace_back([this, request, completion = std::move(completion)] {
            {
                std::unique_lock wait(mutex_);
                // If the release came before this thread got here, the condition already holds and
                // the wait returns at once.
                changed_.wait(wait, [&] { return request->released || shutdown_; });
                if (!request->released) return;
            }
            // Runs without mutex_, which CheckAndFixDependenciesAsync and the main thread's task
            // also need.
            Complete(completion);
            {
                std::lock_guard done(mutex_);
                // Reached even when the completion threw, since Complete catches everything;
                // otherwise the main thread would wait on.
                request->done = true;
            }
            changed_.notify_all();
        });
        // The main thread's side: release the platform thread and wait until it has completed.
        scheduler_.PostAfter(config_.delaySeconds, [this, request] {
            std::unique_lock wait(mutex_);
            request->released = true;
            changed_.notify_all();
            // Waiting gives up mutex_, which lets the platform thread see `released` and later set
            // `done`.
            changed_.wait(wait, [&] { return request->done; });
        });
    } else {
        const auto delay = std::chrono::duration<double>(config_.delaySeconds);
        threads_.emplace_back([this, delay, completion = std::move(completion)] {
            {
                std::unique_lock wait(mutex_);
                // wait_for returns the condition's value: true means shutdown and drops the
                // completion, false means the delay ran out.
                if (changed_.wait_for(wait, delay, [&] { return shutdown_; })) return;
            }
            Complete(completion);
        });
    }
}

}  // namespace engine
