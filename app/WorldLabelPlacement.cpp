#include "app/WorldLabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace magicshop::app {

LabelBox LabelBox::Union(const LabelBox& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

WorldLabelPlacement::WorldLabelPlacement(LabelPoint view, LabelBox safeArea, std::vector<LabelBox> panels,
                                         std::optional<LabelBox> player)
    : view_(view), panels_(std::move(panels)), player_(player) {
    LabelBox screen{0, 0, view.x, view.y};
    bounds_ = {std::max(screen.x0, safeArea.x0) + kMargin, std::max(screen.y0, safeArea.y0) + kMargin,
               std::min(screen.x1, safeArea.x1) - kMargin, std::min(screen.y1, safeArea.y1) - kMargin};
}

namespace {

// The move along one axis that brings [lo, hi] inside [min, max]; a span wider than the bounds is
// aligned with their start.
float Fit(float lo, float hi, float min, float max) {
    if (hi - lo >= max - min) return min - lo;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0;
}

}  // namespace

void WorldLabelPlacement::GiveWay(LabelBox& box, LabelPlace& place, const LabelBox& other) const {
    if (!box.Overlaps(other)) return;
    // Below the other box when there is room, else above it (a label held up at the bottom edge),
    // else the label gives way by fading.
    float down = other.y1 + kMargin - box.y0;
    float up = other.y0 - kMargin - box.y1;
    if (box.y1 + down <= bounds_.y1) {
        place.shift.y += down;
        box = box.Moved({0, down});
    } else if (box.y0 + up >= bounds_.y0) {
        place.shift.y += up;
        box = box.Moved({0, up});
    } else {
        place.alpha = std::min(place.alpha, kCoveringAlpha);
    }
}

float WorldLabelPlacement::ShrinkFactor(const LabelBox& label) const {
    const float tallest = kTallestShare * view_.y;
    return label.Height() > tallest ? tallest / label.Height() : 1.0f;
}

LabelBox WorldLabelPlacement::Shrunk(const LabelBox& label) const {
    const float f = ShrinkFactor(label);
    const float middle = (label.x0 + label.x1) / 2;
    return {middle + (label.x0 - middle) * f, label.y1 - label.Height() * f, middle + (label.x1 - middle) * f, label.y1};
}

void WorldLabelPlacement::StepAside(LabelBox& box, LabelPlace& place, const LabelBox& other) const {
    if (!box.Overlaps(other)) return;
    float right = other.x1 + kMargin - box.x0;
    float left = other.x0 - kMargin - box.x1;
    bool rightFits = box.x1 + right <= bounds_.x1, leftFits = box.x0 + left >= bounds_.x0;
    if (!rightFits && !leftFits) return;
    float dx = rightFits && (!leftFits || right <= -left) ? right : left;
    place.shift.x += dx;
    box = box.Moved({dx, 0});
}

LabelPlace WorldLabelPlacement::Place(const LabelBox& label) {
    LabelPlace place;
    place.shift = {Fit(label.x0, label.x1, bounds_.x0, bounds_.x1), Fit(label.y0, label.y1, bounds_.y0, bounds_.y1)};
    LabelBox box = label.Moved(place.shift);
    for (const LabelBox& panel : panels_) GiveWay(box, place, panel);
    // Labels where their stations are stay side by side: one that would lie over a label placed
    // before it steps aside along the row, by the shorter way that stays on the screen.
    const bool inPlace = place.shift.x == 0 && place.shift.y == 0;
    if (inPlace)
        for (const LabelBox& other : placed_) StepAside(box, place, other);
    // Labels that had to move keep clear of the others below or above them, and any label kept
    // clear of the panels: moving below a label or stepping aside may land on a counter further
    // down (the carried counters stack under each other), and moving below that on another
    // label. A few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        const float before = place.shift.y;
        if (!inPlace)
            for (const LabelBox& other : placed_) GiveWay(box, place, other);
        for (const LabelBox& panel : panels_) GiveWay(box, place, panel);
        if (place.shift.y == before) break;
    }
    if (player_ && box.Overlaps(*player_)) place.alpha = std::min(place.alpha, kCoveringAlpha);
    // Up to one label size away from its station a label stays clear; further away it fades out.
    float size = std::max(1.0f, std::max(label.Width(), label.Height()));
    float travel = std::sqrt(place.shift.x * place.shift.x + place.shift.y * place.shift.y);
    float far = std::clamp(1 - (travel - size) / (2 * size), 0.0f, 1.0f);
    place.alpha = std::min(place.alpha, far);
    if (place.alpha > 0) placed_.push_back(box);
    return place;
}

}  // namespace magicshop::app
