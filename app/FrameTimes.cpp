#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace magicshop::app {

double FrameTimes::Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<float> sorted = samples_;
    p = std::clamp(p, 0.0, 100.0);
    // Nearest rank: the smallest sample with at least p percent of the samples at or below it.
    size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
    return sorted[index];
}

double FrameTimes::Max() const {
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

}  // namespace magicshop::app
