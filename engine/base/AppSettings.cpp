/*
 * Keeps two process-wide requests, each starting at its "nothing asked" value and returned as last
 * set. Relaxed ordering is enough because neither value announces that other data is ready.
 */
#include "engine/base/AppSettings.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_targetFrameRate{AppSettings::kPlatformFrameRate};
std::atomic<int> g_sleepTimeout{AppSettings::kSystemSetting};
}  // namespace

int AppSettings::TargetFrameRate() {
    return g_targetFrameRate.load(std::memory_order_relaxed);
}
// Stored as given, without a range check.
void AppSettings::SetTargetFrameRate(int framesPerSecond) {
    g_targetFrameRate.store(framesPerSecond, std::memory_order_relaxed);
}

int AppSettings::SleepTimeout() {
    return g_sleepTimeout.load(std::memory_order_relaxed);
}
void AppSettings::SetSleepTimeout(int seconds) {
    g_sleepTimeout.store(seconds, std::memory_order_relaxed);
}

}  // namespace engine
