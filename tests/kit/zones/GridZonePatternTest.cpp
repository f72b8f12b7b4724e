/*
 * Checks how a slot number becomes a position in a grid two cells wide along x and three along z,
 * with layers stacked upwards. The slot is placed around the grid's center and then carried into
 * world space by the center's scale, rotation and position. Grids without a center and grids with
 * unusable row sizes have their own fallbacks, and the last test shows a zone drawing its first
 * layer from the same positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/math/Quaternion.h"
#include "kit/zones/BaseStorageZone.h"
#include "kit/zones/GridZonePattern.h"
#include "tests/kit/zones/ZoneFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::zones_test;

namespace {

// Compares each axis with a small tolerance, since rotating by a quarter turn leaves rounding
// errors in the floats.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

// Six slots fill a layer and each layer is 0.5 higher. Slot 13 is 2 * 6 + 1: two layers up at y
// 1.0, first row at z -1, second cell at x 0.5.
TEST(GridZonePattern, FillsALayerAlongXThenZThenStartsTheNextLayerAbove) {
    ZoneScene s;
    Transform* center = s.GetScene().CreateGameObject("Center")->transform();
    GridZonePattern pattern(UnitGrid(center));
    struct Case {
        int slot;
        Vector3 position;
    } cases[] = {
        {0, {-0.5f, 0, -1}},    {1, {0.5f, 0, -1}},    {2, {-0.5f, 0, 0}},     {5, {0.5f, 0, 1}},
        {6, {-0.5f, 0.5f, -1}}, {11, {0.5f, 0.5f, 1}}, {13, {0.5f, 1.0f, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ExpectNear(pattern.GetPosition(c.slot), c.position);
    }
}

TEST(GridZonePattern, SlotsAreInTheCentersFrame) {
    ZoneScene s;
    Transform* center = s.GetScene().CreateGameObject("Center")->transform();
    center->SetPosition({10, 1, 0});
    center->SetRotation(Quaternion::Euler({0, 90, 0}));
    center->SetLocalScale({2, 2, 2});
    GridZonePattern pattern(UnitGrid(center));
    // Slot 0 is (-0.5, 0, -1) in the center's space: doubled, turned a quarter about y, moved.
    ExpectNear(pattern.GetPosition(0),
               Vector3{10, 1, 0} + Quaternion::Euler({0, 90, 0}) * Vector3{-1, 0, -2});
    // Slot 0 scaled is (-1, 0, -2); the quarter turn makes it (-2, 0, 1), and adding (10, 1, 0)
    // gives (8, 1, 1). These plain numbers do not depend on the quaternion code used in the check
    // above.
    ExpectNear(pattern.GetPosition(0), {8, 1, 1});
    // Slot 6 lies one layer above slot 0. The 0.5 step is doubled by the center's scale, so y
    // rises by 1.
    ExpectNear(pattern.GetPosition(6), {8, 2, 1});
}

TEST(GridZonePattern, AGridWithoutCenterPlacesSlotsInWorldSpaceAndSaysSo) {
    GridZonePattern pattern(UnitGrid(nullptr));
    LogCapture log;
    // The same place slot 5 has around a center at the origin, so the missing center changes only
    // the frame and adds the warning.
    ExpectNear(pattern.GetPosition(5), {0.5f, 0, 1});
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"The zone grid has no center; its slots are placed in world space."});
}

// Both 0 and -2 are treated as 1. A single cell is centered on x and z, so slot 3 differs only in
// height: 3 * 0.5 = 1.5.
TEST(GridZonePattern, RowSizesBelowOneCountAsOne) {
    GridZonePattern::Preferences prefs = UnitGrid(nullptr);
    prefs.xRowSize = 0;
    prefs.zRowSize = -2;
    GridZonePattern pattern(prefs);
    LogCapture log;
    // One cell per layer: every slot is a layer higher.
    ExpectNear(pattern.GetPosition(0), {0, 0, 0});
    ExpectNear(pattern.GetPosition(3), {0, 1.5f, 0});
}

TEST(BaseStorageZone, ShowsTheCellsOfItsFirstLayerInTurningColours) {
    ZoneScene s;
    // The capacity of 10 reaches into a second layer, yet just the 2 * 3 cells of the first are
    // returned.
    BaseStorageZone* zone = s.Zone<BaseStorageZone>(10);
    std::vector<BaseStorageZone::CellBox> cells = zone->FirstLayerCells();
    ASSERT_EQ(cells.size(), 6u);
    const Color grey{0.5f, 0.5f, 0.5f}, green{0, 1, 0}, blue{0, 0, 1};
    const Color colours[] = {grey, green, blue, grey, green, blue};
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(cells[i].center, zone->GetItemPosition(static_cast<int>(i)));
        // The box is the cell without its gap: on x and y the grid steps by 1 and 0.5, of which
        // 0.5 and 0.25 are cell. On z the cells touch.
        ExpectNear(cells[i].size, {0.5f, 0.25f, 1});
        EXPECT_EQ(cells[i].color, colours[i]);
    }
}
