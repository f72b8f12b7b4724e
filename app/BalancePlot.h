#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace magicshop::app {

// One run as the balance chart draws it.
struct PlotRun {
    std::uint64_t seed = 0;
    struct Point {
        double time = 0;  // game seconds
        int wallet = 0;
        int buildings = 0;
    };
    std::vector<Point> points;
    std::vector<double> buildingTimes;  // each building's completion
    double tutorialDone = -1;           // -1: not done
};

// Draws the chart of `runs` (wallet over game time, one colour per run; buildings completed as a
// thin step line on the right axis; building completions marked on the time axis, the tutorial's
// end as a dashed line) once with Cairo, into a PNG and an SVG of the same drawing. False with the
// reason when a file cannot be written.
bool DrawBalancePlot(const std::vector<PlotRun>& runs, const std::string& title, const std::string& pngPath,
                     const std::string& svgPath, std::string& error);

}  // namespace magicshop::app
