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
    // A failure is logged by Storage; the SDK goes on, as a device whose disk is full does.
    if (!directoryMade_) directoryMade_ = Storage::CreateDirectory(directory_);
    Storage::AppendLine(path_, line);
}

}  // namespace engine
