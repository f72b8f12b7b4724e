#include "engine/sdk/SdkLog.h"

#include <cstdio>

#include "engine/sdk/SdkClock.h"
#include "engine/storage/Storage.h"

namespace engine {

SdkLog::SdkLog(std::string fileName, const SdkClock& clock)
    : directory_(Storage::Combine(Storage::PersistentDataPath(), "sdk")),
      path_(Storage::Combine(directory_, fileName)),
      clock_(clock) {}

void SdkLog::Write(std::string_view text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.3f ", clock_.Now());
    std::string line = stamp;
    line += text;
    std::lock_guard lock(mutex_);
    // A failure is logged by Storage, once: the SDK goes on without its log, as a device whose
    // disk is full does, instead of warning at every line.
    if (directoryFailed_) return;
    if (!directoryMade_) directoryMade_ = Storage::CreateDirectory(directory_);
    if (!directoryMade_) {
        directoryFailed_ = true;
        return;
    }
    Storage::AppendLine(path_, line);
}

}  // namespace engine
