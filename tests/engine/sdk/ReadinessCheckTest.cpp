/*
 * Tests the dependency check, which answers through a callback on a thread other than the main
 * one. With frame-locked timing the answer is tied to the harness's frames; with free-running
 * timing it arrives without any. The tests therefore wait differently: one reads plain variables
 * once a step has returned, the other needs a mutex and a condition variable. Destroying the SDKs
 * before the delay is over has to drop the callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "SdkFixture.h"

using namespace engine;
using sdk_test::SdkTest;

namespace {

// The delay counts on the scene's clock when frame-locked, so 1.0 takes four steps. When
// free-running it passes without steps, so the test keeps it as short as 0.01.
PlatformSdkConfig Readiness(PlatformReadinessCheck::Timing timing, double delay,
                            DependencyStatus result = DependencyStatus::Available) {
    PlatformSdkConfig config;
    config.readiness.timing = timing;
    config.readiness.delaySeconds = delay;
    config.readiness.result = result;
    return config;
}

}  // namespace

// Frame-locked: the completion runs on the platform's thread, but only in the pump of the first
// frame whose real time reaches the delay, and that pump returns only once it has finished.
TEST_F(SdkTest, FrameLockedCheckCompletesOnThePlatformThreadInsideTheDueFrame) {
    PlatformSdks& platform = Install(Readiness(PlatformReadinessCheck::Timing::FrameLocked, 1.0));
    const std::thread::id mainThread = std::this_thread::get_id();
    // The callback writes these from another thread with no lock or atomic. That works only
    // because the step that releases the callback waits for its end before it returns.
    std::thread::id completedOn;
    int calls = 0;
    // Starts with a status other than the expected one, so a callback that never wrote it could
    // not pass.
    DependencyStatus seen = DependencyStatus::UnavailableOther;
    platform.Readiness().CheckAndFixDependenciesAsync([&](DependencyStatus status) {
        // Give a racing main thread every chance to run ahead, were it not waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        completedOn = std::this_thread::get_id();
        seen = status;
        ++calls;
    });
    harness->StepFrames(3);  // t = 0.75
    EXPECT_EQ(calls, 0);
    harness->Step();  // t = 1.0: released, and waited for
    EXPECT_EQ(calls, 1);
    EXPECT_NE(completedOn, mainThread);
    EXPECT_EQ(seen, DependencyStatus::Available);
    // Two more seconds of frames show that the check answers once, not again in each frame past
    // the delay.
    harness->StepFrames(8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Lines("platform.log"),
              (std::vector<std::string>{"check_dependencies timing=frame_locked delay=1.000",
                                        "dependencies_checked status=Available thread=platform"}));
    // The stamp is scene time, so the 20 ms that the callback really slept do not show in it.
    EXPECT_EQ(StampedLines("platform.log").back().substr(0, 8), "t=1.000 ");
}

TEST_F(SdkTest, FreeRunningCheckCompletesOnItsOwnThreadWithoutAnyFrame) {
    PlatformSdks& platform = Install(Readiness(PlatformReadinessCheck::Timing::FreeRunning, 0.01,
                                               DependencyStatus::UnavailableUpdateRequired));
    std::mutex mutex;
    std::condition_variable done;
    std::thread::id completedOn;
    DependencyStatus seen = DependencyStatus::Available;
    bool called = false;
    platform.Readiness().CheckAndFixDependenciesAsync([&](DependencyStatus status) {
        // The values are written under the same mutex that the waiting thread holds when it reads
        // them.
        std::lock_guard lock(mutex);
        completedOn = std::this_thread::get_id();
        seen = status;
        called = true;
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate covers an answer that came before the wait began, whose notification would
    // otherwise be missed, and also spurious wake-ups. The 30 seconds only limit a check that
    // hangs.
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(30), [&] { return called; }));
    EXPECT_NE(completedOn, std::this_thread::get_id());
    EXPECT_EQ(seen, DependencyStatus::UnavailableUpdateRequired);
}

TEST_F(SdkTest, SdksDestroyedBeforeTheAnswerDropTheCompletion) {
    for (auto timing :
         {PlatformReadinessCheck::Timing::FrameLocked, PlatformReadinessCheck::Timing::FreeRunning}) {
        // These SDKs are not installed in the scene, so this pointer is their only owner and the
        // reset destroys them at once. A destructor that sat out the 3600 seconds would stall the
        // test.
        auto platform = std::make_shared<PlatformSdks>(1, Readiness(timing, 3600));
        std::atomic<int> calls{0};
        platform->Readiness().CheckAndFixDependenciesAsync([&](DependencyStatus) { ++calls; });
        // At the end of the loop body calls would be destroyed before platform. Ending the thread
        // here keeps the callback's reference to it from dangling.
        platform.reset();  // joins the waiting platform thread
        EXPECT_EQ(calls.load(), 0);
    }
}

TEST_F(SdkTest, EveryStatusHasItsName) {
    const std::pair<DependencyStatus, const char*> cases[] = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    for (const auto& [status, name] : cases) EXPECT_STREQ(DependencyStatusName(status), name);
}
