#pragma once
#include <atomic>
#include <thread>

namespace engine {

struct FrameTime;

// The time of the simulated SDKs: real seconds of the scene's clock, which is virtual in headless
// runs and tests, so a run at 1000x real time meets every SDK delay exactly as one at 1x. Game
// time is not used: an ad network or a device does not slow down with the game's time scale.
//
// On the main thread Now() is the current frame's real time. Other threads (the platform's
// readiness check) read the real time of the last frame that pumped the SDKs: they must not read
// the scene's clock while the main thread advances it.
class SdkClock {
public:
    double Now() const;

    // Called by the dispatch system on the thread that runs the frame loop: that thread is the
    // main thread from now on, and `time` the frame time Now() reads there.
    void AttachMainThread(const FrameTime* time);
    void DetachMainThread();
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_.load(); }

    // Main thread, once per frame before the due SDK work runs.
    void Publish(double realNow) { published_.store(realNow); }

private:
    std::atomic<double> published_{0};
    std::atomic<std::thread::id> mainThread_{};
    const FrameTime* frameTime_ = nullptr;  // read and written on the main thread only
};

}  // namespace engine
