#include "engine/sdk/SdkClock.h"

#include "engine/scene/Time.h"

namespace engine {

double SdkClock::Now() const {
    // The thread test comes first: other threads never touch frameTime_.
    if (IsMainThread() && frameTime_ != nullptr) return frameTime_->realtimeSinceStartup;
    return published_.load();
}

void SdkClock::AttachMainThread(const FrameTime* time) {
    mainThread_.store(std::this_thread::get_id());
    frameTime_ = time;
    if (time != nullptr) published_.store(time->realtimeSinceStartup);
}

void SdkClock::DetachMainThread() {
    frameTime_ = nullptr;
    mainThread_.store(std::thread::id{});
}

}  // namespace engine
