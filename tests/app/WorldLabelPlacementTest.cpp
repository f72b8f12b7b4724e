#include <gtest/gtest.h>

#include "app/WorldLabelPlacement.h"

using magicshop::app::LabelBox;
using magicshop::app::LabelPlace;
using magicshop::app::WorldLabelPlacement;

namespace {

// A portrait screen of 540 x 960 points with a notch of 30 points at the top, a coin counter in
// the top left, and the player in the middle.
constexpr magicshop::app::LabelPoint kView{540, 960};
constexpr LabelBox kSafe{0, 30, 540, 960};
constexpr LabelBox kCounter{14, 44, 160, 96};
constexpr LabelBox kPlayer{250, 400, 290, 500};
constexpr float kMargin = WorldLabelPlacement::kMargin;

WorldLabelPlacement Placement() {
    return WorldLabelPlacement(kView, kSafe, {kCounter}, kPlayer);
}

}  // namespace

TEST(WorldLabelPlacement, LabelsAreMovedWholeOntoTheScreenAndClearOfTheCounters) {
    struct Case {
        const char* what;
        LabelBox label;
        LabelBox expected;  // where it is drawn
        float alpha;
    };
    const Case cases[] = {
        {"inside, left alone", {300, 600, 400, 630}, {300, 600, 400, 630}, 1},
        {"cut at the left edge", {-40, 300, 60, 330}, {kMargin, 300, 100 + kMargin, 330}, 1},
        {"cut at the right edge", {500, 300, 600, 330}, {540 - kMargin - 100, 300, 540 - kMargin, 330}, 1},
        {"under the notch", {300, 10, 400, 40}, {300, 30 + kMargin, 400, 60 + kMargin}, 1},
        {"cut at the bottom", {300, 950, 400, 980}, {300, 960 - kMargin - 30, 400, 960 - kMargin}, 1},
        {"under the coin counter", {60, 60, 160, 90}, {60, 96 + kMargin, 160, 126 + kMargin}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldLabelPlacement placement = Placement();
        LabelPlace place = placement.Place(c.label);
        LabelBox drawn = c.label.Moved(place.shift);
        EXPECT_NEAR(drawn.x0, c.expected.x0, 1e-3f);
        EXPECT_NEAR(drawn.y0, c.expected.y0, 1e-3f);
        EXPECT_NEAR(drawn.x1, c.expected.x1, 1e-3f);
        EXPECT_NEAR(drawn.y1, c.expected.y1, 1e-3f);
        EXPECT_FLOAT_EQ(place.alpha, c.alpha);
        EXPECT_FALSE(drawn.Overlaps(kCounter));
    }
}

// Two labels moved to the same place (a station's name and its fill under the coin counter) end
// up one below the other; labels that stay where their stations are may sit side by side.
TEST(WorldLabelPlacement, LabelsThatHadToMoveDoNotLandOnEachOther) {
    WorldLabelPlacement placement = Placement();
    LabelBox first = LabelBox{20, 50, 120, 80}.Moved(placement.Place({20, 50, 120, 80}).shift);
    LabelBox second = LabelBox{30, 60, 130, 90}.Moved(placement.Place({30, 60, 130, 90}).shift);
    EXPECT_FALSE(first.Overlaps(kCounter));
    EXPECT_FALSE(second.Overlaps(first));
    EXPECT_GE(second.y0, first.y1);
    LabelPlace still = placement.Place({100, 500, 200, 530});
    LabelPlace beside = placement.Place({150, 510, 250, 540});
    EXPECT_FLOAT_EQ(still.shift.y, 0);
    EXPECT_FLOAT_EQ(beside.shift.y, 0);
    // ...but not over each other: the later one steps aside along the row, the shorter way.
    EXPECT_FLOAT_EQ(still.shift.x, 0);
    EXPECT_FLOAT_EQ(beside.shift.x, 200 + kMargin - 150);
    // At the right edge there is no room to the right: it steps to the left instead.
    LabelPlace edge = placement.Place({400, 600, 530, 630});
    LabelPlace atEdge = placement.Place({420, 610, 530, 640});
    EXPECT_FLOAT_EQ(edge.shift.x, 0);
    EXPECT_FLOAT_EQ(atEdge.shift.x, 400 - kMargin - 530);
}

// The carried counters stack down the top right corner: a label that moved below another label,
// or stepped aside along its row, must not come to rest under a counter.
TEST(WorldLabelPlacement, ALabelThatGaveWayToAnotherDoesNotLandUnderACounter) {
    constexpr LabelBox kScrolls{380, 96, 526, 142};
    // A shelf's fill in place just above the counter's top, and a second label held at the top
    // edge over it: moved below the first, it would lie on the counter.
    WorldLabelPlacement below(kView, kSafe, {kCounter, kScrolls}, kPlayer);
    LabelBox first = LabelBox{300, 60, 400, 88}.Moved(below.Place({300, 60, 400, 88}).shift);
    LabelBox second = LabelBox{330, 20, 430, 48}.Moved(below.Place({330, 20, 430, 48}).shift);
    EXPECT_FALSE(second.Overlaps(kScrolls));
    EXPECT_FALSE(second.Overlaps(first));
    // Two labels in place side by side: the later one's step to the right would lie on it.
    WorldLabelPlacement row(kView, kSafe, {kScrolls}, kPlayer);
    row.Place({250, 100, 330, 128});
    LabelBox stepped = LabelBox{300, 104, 370, 132}.Moved(row.Place({300, 104, 370, 132}).shift);
    EXPECT_FALSE(stepped.Overlaps(kScrolls));
    EXPECT_FALSE(stepped.Overlaps({250, 100, 330, 128}));
}

TEST(WorldLabelPlacement, LabelsFadeOverThePlayerAndFarFromTheirStation) {
    // Over the player's hat: drawn in place, faint.
    LabelPlace overPlayer = Placement().Place({230, 380, 330, 410});
    EXPECT_FLOAT_EQ(overPlayer.shift.x, 0);
    EXPECT_FLOAT_EQ(overPlayer.alpha, WorldLabelPlacement::kCoveringAlpha);
    // A station a little off screen keeps a clear label at the edge; one far off shows none.
    EXPECT_FLOAT_EQ(Placement().Place({-60, 300, 40, 330}).alpha, 1);
    EXPECT_FLOAT_EQ(Placement().Place({-900, 300, -800, 330}).alpha, 0);
    float between = Placement().Place({-250, 300, -150, 330}).alpha;
    EXPECT_GT(between, 0);
    EXPECT_LT(between, 1);
    // A counter filling the top with no room below: the label gives way by fading.
    WorldLabelPlacement crowded(kView, kSafe, {{0, 0, 540, 950}}, std::nullopt);
    EXPECT_FLOAT_EQ(crowded.Place({300, 600, 400, 630}).alpha, WorldLabelPlacement::kCoveringAlpha);
}

// A wide window sees the room from closer: a label projected taller than its share of the
// screen's height is shrunk about its foot, which stays over its station; smaller ones keep their
// size, on either orientation.
TEST(WorldLabelPlacement, LabelsTallerThanTheirShareOfTheScreenAreShrunkTowardsTheirFoot) {
    struct Case {
        const char* what;
        magicshop::app::LabelPoint view;
        LabelBox label;
        float factor;
    };
    const float share = WorldLabelPlacement::kTallestShare;
    const Case cases[] = {
        {"landscape, a big station name", {960, 540}, {240, 420, 480, 500}, share * 540 / 80},
        {"landscape, a small fill label", {960, 540}, {240, 470, 300, 490}, 1},
        {"portrait, the same station name", {540, 960}, {240, 420, 480, 480}, 1},
        {"portrait, a label nearly as tall as the screen", {540, 960}, {100, 100, 440, 900}, share * 960 / 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldLabelPlacement placement(c.view, {0, 0, c.view.x, c.view.y}, {}, std::nullopt);
        EXPECT_NEAR(placement.ShrinkFactor(c.label), c.factor, 1e-4f);
        LabelBox shrunk = placement.Shrunk(c.label);
        EXPECT_LE(shrunk.Height(), share * c.view.y + 1e-3f);
        EXPECT_NEAR(shrunk.Width(), c.label.Width() * c.factor, 1e-3f) << "shrunk in proportion";
        EXPECT_NEAR(shrunk.y1, c.label.y1, 1e-3f) << "the foot stays";
        EXPECT_NEAR(shrunk.x0 + shrunk.x1, c.label.x0 + c.label.x1, 1e-3f) << "centred over the station";
    }
}
