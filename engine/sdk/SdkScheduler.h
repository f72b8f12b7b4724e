#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class SdkClock;

// The timeline of the simulated SDKs: work due at a real time (SdkClock seconds), run on the main
// thread when the dispatch system pumps, in the order of due time and, for equal times, in the
// order it was posted. Posting is safe from any thread; work never runs inside the call that
// posts it, as an SDK's answers never come back inside the request.
class SdkScheduler {
public:
    explicit SdkScheduler(const SdkClock& clock) : clock_(clock) {}
    SdkScheduler(const SdkScheduler&) = delete;
    SdkScheduler& operator=(const SdkScheduler&) = delete;

    // Due `seconds` after now (0: at the next pump).
    void PostAfter(double seconds, std::function<void()> work);

    // Main thread: runs every piece of work due at `now`, one at a time with no lock held (work
    // may post more; what it posts that is already due runs in this same call).
    void RunDue(double now);

    size_t PendingCount() const;
    // The SDKs' current time (SdkClock::Now()).
    double Now() const;

private:
    struct Item {
        double due = 0;
        std::uint64_t sequence = 0;
        std::function<void()> work;
    };
    bool PopDue(double now, Item& out);

    const SdkClock& clock_;
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace engine
