#pragma once
#include <optional>
#include <vector>


namespace magicshop::app {

// A point or a move on the screen, in drawing points.
struct LabelPoint {
    float x = 0, y = 0;
};

// A box on the screen in drawing points, origin at the top left, y down.
struct LabelBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    float Area() const { return Width() * Height(); }
    bool Overlaps(const LabelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    LabelBox Moved(LabelPoint d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
    LabelBox Union(const LabelBox& o) const;
    template <typename Points>
    static LabelBox Around(const Points& points) {
        LabelBox b{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const auto& p : points) b = b.Union({p.x, p.y, p.x, p.y});
        return b;
    }
};

// Where a world label is drawn: moved by `shift`, at `alpha` of its own transparency.
struct LabelPlace {
    LabelPoint shift{0, 0};
    float alpha = 1;
};

// Keeps the labels above stations and customers readable: a label is moved whole into the safe
// area (never cut at the screen edge), below a screen panel it would hide under (the counters at
// the top) or a label placed before it in the same frame, and it fades when it would cover the
// player or when it had to travel far from its station (a station well off screen does not leave
// a label stuck at the edge). One placement serves one frame, labels in drawing order.
class WorldLabelPlacement {
public:
    static constexpr float kMargin = 6;
    static constexpr float kCoveringAlpha = 0.3f;
    // The tallest a label may be drawn, as a share of the screen's height: a wide window shows
    // the room from closer, and labels at their projected size would hide a fifth of the floor.
    static constexpr float kTallestShare = 0.075f;

    WorldLabelPlacement(LabelPoint view, LabelBox safeArea, std::vector<LabelBox> panels, std::optional<LabelBox> player);

    // The factor (at most 1) by which `label` is shrunk before it is placed, about its lower
    // middle (where its station is), so that it is no taller than kTallestShare of the screen.
    float ShrinkFactor(const LabelBox& label) const;
    // `label` shrunk by ShrinkFactor about its lower middle.
    LabelBox Shrunk(const LabelBox& label) const;

    // Where `label` goes; it then counts as taken for the labels placed after it.
    LabelPlace Place(const LabelBox& label);

private:
    // Moves `box` (and `place`) below `other` when they overlap and there is room; else fades.
    void GiveWay(LabelBox& box, LabelPlace& place, const LabelBox& other) const;
    // Moves `box` (and `place`) sideways off `other` when they overlap and there is room.
    void StepAside(LabelBox& box, LabelPlace& place, const LabelBox& other) const;

    LabelPoint view_;
    LabelBox bounds_;
    std::vector<LabelBox> panels_;
    std::optional<LabelBox> player_;
    std::vector<LabelBox> placed_;
};

}  // namespace magicshop::app
