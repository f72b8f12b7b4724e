#pragma once
#include <cstddef>
#include <vector>

#include "app/Report.h"

namespace magicshop::app {

// The wallet's curve of a run, for the report: a point every few game seconds while the run is
// young. A run of any length keeps at most kMaxPoints: when the curve is full, every other point
// goes and points come half as often from then on, so the curve still spans the whole run and a
// game left open for days holds no more of it than one left for an hour.
class WalletCurve {
public:
    // An hour of points at the first spacing of 5 s.
    static constexpr std::size_t kMaxPoints = 720;

    explicit WalletCurve(double spacing = 5);

    // Keeps `sample` when it comes at least the current spacing after the last point (the first
    // one always).
    void Offer(const RunFigures::Sample& sample);

    const std::vector<RunFigures::Sample>& Points() const { return points_; }
    // Game seconds between two points now.
    double Spacing() const { return spacing_; }

private:
    std::vector<RunFigures::Sample> points_;
    double spacing_;
};

}  // namespace magicshop::app
