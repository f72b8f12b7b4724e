/*
 * Works out the boxes of a grid's first layer straight from the editor settings, so it needs no
 * Init and no contents logic.
 */
#include "kit/zones/BaseStorageZone.h"

#include <algorithm>

namespace magicshop {

std::vector<BaseStorageZone::CellBox> BaseStorageZone::FirstLayerCells() const {
    static constexpr engine::Color kColors[] = {{0.5f, 0.5f, 0.5f}, {0, 1, 0}, {0, 0, 1}};
    GridZonePattern pattern(defaultPatternPreferences);
    // A row size of 0 or less yields an empty list; 3 by 2 yields 6 boxes.
    int count =
        std::max(0, defaultPatternPreferences.xRowSize) * std::max(0, defaultPatternPreferences.zRowSize);
    std::vector<CellBox> cells;
    cells.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        cells.push_back({pattern.GetPosition(i), defaultPatternPreferences.cellSize, kColors[i % 3]});
    return cells;
}

}  // namespace magicshop
