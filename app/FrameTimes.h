#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace magicshop::app {

// Wall-clock durations of the frames of a run, in milliseconds, for the report's percentiles.
//
// The durations are counted in a fixed histogram of logarithmic buckets, so that a run of any
// length costs the same memory (a few kilobytes). Buckets are 1 % wide from 1 µs to 100 s: a
// percentile is the middle of its bucket, within 0.5 % of the true nearest-rank value, and never
// outside the smallest and largest durations seen. Shorter durations count in the first bucket,
// longer ones in the last; the maximum is kept exactly.
class FrameTimes {
public:
    static constexpr double kSmallestMs = 1e-3;
    static constexpr double kLargestMs = 1e5;
    static constexpr double kBucketRatio = 1.01;
    // The largest relative error of a percentile.
    static constexpr double kRelativeError = 0.005;

    void Add(double milliseconds);
    std::uint64_t Count() const { return count_; }

    // The nearest-rank percentile (p in [0, 100]); 0 without samples.
    double Percentile(double p) const;
    double Max() const { return count_ == 0 ? 0 : max_; }

private:
    static constexpr size_t kBuckets = 1853;  // ln(kLargestMs / kSmallestMs) / ln(kBucketRatio) + 1
    static size_t BucketOf(double milliseconds);
    static double MiddleOf(size_t bucket);

    std::array<std::uint64_t, kBuckets> buckets_{};
    std::uint64_t count_ = 0;
    double min_ = 0;
    double max_ = 0;
};

}  // namespace magicshop::app
