#pragma once
#include <cstddef>
#include <vector>

namespace magicshop::app {

// Wall-clock durations of the frames of a run, in milliseconds, for the report's percentiles.
class FrameTimes {
public:
    void Reserve(size_t frames) { samples_.reserve(frames); }
    void Add(double milliseconds) { samples_.push_back(static_cast<float>(milliseconds)); }
    size_t Count() const { return samples_.size(); }

    // The nearest-rank percentile (p in [0, 100]); 0 without samples.
    double Percentile(double p) const;
    double Max() const;

private:
    std::vector<float> samples_;
};

}  // namespace magicshop::app
