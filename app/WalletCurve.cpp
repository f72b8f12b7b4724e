#include "app/WalletCurve.h"

namespace magicshop::app {

WalletCurve::WalletCurve(double spacing) : spacing_(spacing) {
    points_.reserve(kMaxPoints);
}

void WalletCurve::Offer(const RunFigures::Sample& sample) {
    if (!points_.empty() && sample.time - points_.back().time < spacing_) return;
    if (points_.size() >= kMaxPoints) {
        // Keep the first point and every other one after it: the spacing doubles evenly.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < points_.size(); i += 2) points_[kept++] = points_[i];
        points_.resize(kept);
        spacing_ *= 2;
        if (sample.time - points_.back().time < spacing_) return;
    }
    points_.push_back(sample);
}

}  // namespace magicshop::app
