#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace magicshop::app {

size_t FrameTimes::BucketOf(double milliseconds) {
    if (!(milliseconds > kSmallestMs)) return 0;  // also NaN
    double index = std::log(milliseconds / kSmallestMs) / std::log(kBucketRatio);
    if (!(index < static_cast<double>(kBuckets - 1))) return kBuckets - 1;
    return static_cast<size_t>(index);
}

double FrameTimes::MiddleOf(size_t bucket) {
    // Bucket i holds [smallest × ratio^i, smallest × ratio^(i+1)); its geometric middle is
    // within half a bucket (0.5 %) of anything in it.
    return kSmallestMs * std::pow(kBucketRatio, static_cast<double>(bucket) + 0.5);
}

void FrameTimes::Add(double milliseconds) {
    if (std::isnan(milliseconds)) return;
    if (count_ == 0) {
        min_ = max_ = milliseconds;
    } else {
        min_ = std::min(min_, milliseconds);
        max_ = std::max(max_, milliseconds);
    }
    ++buckets_[BucketOf(milliseconds)];
    ++count_;
}

double FrameTimes::Percentile(double p) const {
    if (count_ == 0) return 0;
    p = std::clamp(p, 0.0, 100.0);
    // Nearest rank: the smallest sample with at least p percent of the samples at or below it.
    auto rank = static_cast<std::uint64_t>(std::ceil(p / 100.0 * static_cast<double>(count_)));
    rank = std::max<std::uint64_t>(rank, 1);
    // The smallest and the largest samples are known exactly.
    if (rank == 1) return min_;
    if (rank >= count_) return max_;
    std::uint64_t seen = 0;
    for (size_t bucket = 0; bucket < kBuckets; ++bucket) {
        seen += buckets_[bucket];
        if (seen >= rank) return std::clamp(MiddleOf(bucket), min_, max_);
    }
    return max_;
}

}  // namespace magicshop::app
