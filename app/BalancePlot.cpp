/*
 * Draws the chart of all balance runs and writes it as PNG and SVG. DrawBalancePlot sets up a
 * cairo surface for each format and passes it to the same Draw, so both pictures show the same
 * chart. Draw first finds common scales over all runs, then paints the grid and labels, then each
 * run in its own colour on top. Cairo keeps colour, line width and dashes in the context between
 * calls, so the order of the drawing steps matters.
 */
#include "app/BalancePlot.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace magicshop::app {
namespace {

constexpr double kWidth = 1200;
constexpr double kHeight = 700;
// The margins hold the axis labels and leave a plot area of 1030 by 570.
constexpr double kLeft = 90, kRight = 80, kTop = 60, kBottom = 70;

struct Colour {
    double r, g, b;
};
// Distinct colours for up to ten runs; more runs cycle.
constexpr Colour kColours[] = {{0.12, 0.47, 0.71}, {1.00, 0.50, 0.05}, {0.17, 0.63, 0.17}, {0.84, 0.15, 0.16},
                               {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.50, 0.50, 0.50},
                               {0.74, 0.74, 0.13}, {0.09, 0.75, 0.81}};

// A round step for an axis running to `top`, about `ticks` ticks.
double NiceStep(double top, int ticks) {
    // Takes the first of 1, 2, 5 or 10 times a power of ten that is not below the exact step: 47
    // with 10 ticks gives 4.7 and so 5. The lower bound keeps log10 away from zero.
    const double raw = std::max(top, 1e-9) / ticks;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached if rounding in log10 and pow leaves the exact step just above ten times the power.
    return 10 * power;
}

// One decimal is enough, because the time axis covers at least a minute and its step is therefore
// no finer than 0.1. The tolerance hides the small errors of adding steps.
std::string Format(double value) {
    char text[32];
    if (std::fabs(value - std::round(value)) < 1e-9)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// alignX is the share of the width lying left of x: 0 starts the text there, 0.5 centres it and 1
// ends it there. y is the baseline. Subtracting the bearing lines up the visible ink.
void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX, double size = 13) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - extents.width * alignX - extents.x_bearing, y);
    cairo_show_text(cr, text.c_str());
}

void Draw(cairo_t* cr, const std::vector<PlotRun>& runs, const std::string& title) {
    // These lowest scales also serve charts without data, so the conversions below never divide by
    // zero.
    double maxTime = 60, maxWallet = 10;
    int maxBuildings = 1;
    for (const PlotRun& run : runs)
        for (const PlotRun::Point& p : run.points) {
            maxTime = std::max(maxTime, p.time);
            maxWallet = std::max(maxWallet, static_cast<double>(p.wallet));
            maxBuildings = std::max(maxBuildings, p.buildings);
        }
    const double minutes = maxTime / 60;
    const double timeStep = NiceStep(minutes, 10);
    // The axis ends on a whole step: 47 minutes with a step of 5 gives 50.
    const double timeTop = std::ceil(minutes / timeStep) * timeStep;
    const double walletStep = NiceStep(maxWallet, 8);
    const double walletTop = std::ceil(maxWallet / walletStep) * walletStep;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // With a top of 50 minutes, 1500 seconds is halfway and lands at 90 + 515 = 605. The two
    // vertical scales subtract from 1 because cairo's y grows downwards.
    auto X = [&](double seconds) { return kLeft + plotW * (seconds / 60) / timeTop; };
    auto Y = [&](double wallet) { return kTop + plotH * (1 - wallet / walletTop); };
    auto YB = [&](double buildings) { return kTop + plotH * (1 - buildings / maxBuildings); };

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // Grid and axes.
    cairo_set_line_width(cr, 1);
    // The small allowance keeps the last line when the added steps drift slightly past the top.
    for (double t = 0; t <= timeTop + 1e-9; t += timeStep) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, X(t * 60), kTop);
        cairo_line_to(cr, X(t * 60), kTop + plotH);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        Text(cr, X(t * 60), kTop + plotH + 20, Format(t), 0.5);
    }
    for (double w = 0; w <= walletTop + 1e-9; w += walletStep) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, kLeft, Y(w));
        cairo_line_to(cr, kLeft + plotW, Y(w));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        Text(cr, kLeft - 8, Y(w) + 4, Format(w), 1);
    }
    // Whole-number division: 25 buildings are labelled in steps of 2, and fewer than 20 in steps
    // of 1.
    const int buildingStep = std::max(1, maxBuildings / 10);
    for (int b = 0; b <= maxBuildings; b += buildingStep) Text(cr, kLeft + plotW + 8, YB(b) + 4, std::to_string(b), 0);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, kLeft, kTop, plotW, plotH);
    cairo_stroke(cr);
    Text(cr, kLeft + plotW / 2, kHeight - 20, "game time (minutes)", 0.5, 14);
    cairo_save(cr);
    // Moving the origin before rotating turns the label about its own position; the restore undoes
    // both for later drawing.
    cairo_translate(cr, 24, kTop + plotH / 2);
    cairo_rotate(cr, -M_PI / 2);
    Text(cr, 0, 0, "wallet (coins, solid)", 0.5, 14);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, kWidth - 24, kTop + plotH / 2);
    cairo_rotate(cr, M_PI / 2);
    Text(cr, 0, 0, "buildings completed (thin steps)", 0.5, 14);
    cairo_restore(cr);
    Text(cr, kWidth / 2, 32, title, 0.5, 18);

    for (size_t i = 0; i < runs.size(); ++i) {
        const PlotRun& run = runs[i];
        const Colour c = kColours[i % (sizeof kColours / sizeof kColours[0])];
        // The tutorial's end.
        if (run.tutorialDone >= 0) {
            // A negative time means the run has no such moment, and no line is drawn.
            cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.6);
            const double dash[] = {5, 4};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_move_to(cr, X(run.tutorialDone), kTop);
            cairo_line_to(cr, X(run.tutorialDone), kTop + plotH);
            cairo_stroke(cr);
            // Back to solid lines, or the curves that follow would be dashed as well.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        // A run without samples, such as a failed one, gets neither curves nor a legend entry.
        if (run.points.empty()) continue;
        // Wallet.
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, X(run.points[0].time), Y(run.points[0].wallet));
        for (const PlotRun::Point& p : run.points) cairo_line_to(cr, X(p.time), Y(p.wallet));
        cairo_stroke(cr);
        // Buildings as steps.
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, X(0), YB(0));
        int built = 0;
        // Each building adds a level stretch at the old count and then a rise to the new one, so
        // the times must be in ascending order.
        for (double t : run.buildingTimes) {
            cairo_line_to(cr, X(t), YB(built));
            ++built;
            cairo_line_to(cr, X(t), YB(built));
        }
        // Carries the last level on to the final sample, where the wallet curve ends too.
        cairo_line_to(cr, X(run.points.back().time), YB(built));
        cairo_stroke(cr);
        // Completions marked under the time axis.
        for (double t : run.buildingTimes) {
            const double x = X(t), y = kTop + plotH;
            cairo_move_to(cr, x, y - 7);
            cairo_line_to(cr, x - 4, y);
            cairo_line_to(cr, x + 4, y);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        // Legend.
        const double ly = kTop + 16 + 18 * static_cast<double>(i % 20);
        // Twenty entries fill a column; the 21st run has index 20 and starts the next one, 120
        // further right.
        const double lx = kLeft + 12 + 120 * static_cast<double>(i / 20);
        cairo_rectangle(cr, lx, ly - 9, 14, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        Text(cr, lx + 20, ly, "seed " + std::to_string(run.seed), 0, 12);
    }
}

}  // namespace

// The PNG comes first, and if it cannot be written the SVG is not started. On failure the error
// names the file and cairo's reason.
bool DrawBalancePlot(const std::vector<PlotRun>& runs, const std::string& title, const std::string& pngPath,
                     const std::string& svgPath, std::string& error) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                        static_cast<int>(kHeight));
    cairo_t* cr = cairo_create(image);
    Draw(cr, runs, title);
    cairo_destroy(cr);
    const cairo_status_t png = cairo_surface_write_to_png(image, pngPath.c_str());
    cairo_surface_destroy(image);
    if (png != CAIRO_STATUS_SUCCESS) {
        error = "cannot write the plot " + pngPath + ": " + cairo_status_to_string(png);
        return false;
    }
    // If the file cannot be opened, cairo returns a surface in an error state on which drawing has
    // no effect, so checking the status once at the end is enough.
    cairo_surface_t* svg = cairo_svg_surface_create(svgPath.c_str(), kWidth, kHeight);
    cr = cairo_create(svg);
    Draw(cr, runs, title);
    cairo_destroy(cr);
    // Finishing writes out what is pending, so the status is read after it and before the surface
    // is destroyed.
    cairo_surface_finish(svg);
    const cairo_status_t status = cairo_surface_status(svg);
    cairo_surface_destroy(svg);
    // The plot is drawn once per process: give back the font caches, which would otherwise stay
    // to the end of the program (and show as leaks in the sanitizer build).
    cairo_debug_reset_static_data();
    // Must follow cairo's reset, because cairo's font caches hold fontconfig objects.
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write the plot " + svgPath + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace magicshop::app
