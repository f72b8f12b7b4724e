/*
 * Keeps posted work in an unsorted list, appended under the mutex, and finds the next due item by
 * a full scan each time one is taken.
 */
#include "engine/sdk/SdkScheduler.h"

#include <algorithm>

#include "engine/sdk/SdkClock.h"

namespace engine {

void SdkScheduler::PostAfter(double seconds, std::function<void()> work) {
    double due = clock_.Now() + std::max(0.0, seconds);
    std::lock_guard lock(mutex_);
    items_.push_back(Item{due, nextSequence_++, std::move(work)});
}

bool SdkScheduler::PopDue(double now, Item& out) {
    std::lock_guard lock(mutex_);
    auto earliest = items_.end();
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        // The margin absorbs rounding in the sum of doubles: work posted at 0.1 for 0.2 seconds is
        // due at 0.30000000000000004 and still runs at 0.3.
        if (it->due > now + 1e-9) continue;
        if (earliest == items_.end() || it->due < earliest->due ||
            (it->due == earliest->due && it->sequence < earliest->sequence))
            earliest = it;
    }
    if (earliest == items_.end()) return false;
    out = std::move(*earliest);
    items_.erase(earliest);
    return true;
}

void SdkScheduler::RunDue(double now) {
    Item item;
    while (PopDue(now, item)) {
        if (item.work) item.work();
        // Frees the captures here, with no lock held; otherwise the next PopDue would destroy them
        // under the mutex, and a destructor that posts work would deadlock.
        item.work = nullptr;
    }
}

size_t SdkScheduler::PendingCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace engine

namespace engine {

double SdkScheduler::Now() const {
    return clock_.Now();
}

}  // namespace engine
