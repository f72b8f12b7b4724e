/*
 * Turns a slot index into a position: the index splits into column, row and layer, these become an
 * offset in the center's local space, and the center's transform carries that into the world.
 */
#include "kit/zones/GridZonePattern.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/MathFields.h"

namespace magicshop {

void GridZonePattern::Preferences::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "center", center);
    engine::Visit(visitor, "cellSize", cellSize);
    engine::Visit(visitor, "cellOffset", cellOffset);
    engine::Visit(visitor, "xRowSize", xRowSize);
    engine::Visit(visitor, "zRowSize", zRowSize);
}

engine::Vector3 GridZonePattern::GetPosition(int index) const {
    // A negative index is treated as slot 0.
    const int i = std::max(0, index);
    const int x = std::max(1, prefs_.xRowSize);
    const int z = std::max(1, prefs_.zRowSize);
    const int perLayer = x * z;
    const float dx = prefs_.cellSize.x + prefs_.cellOffset.x;
    const float dy = prefs_.cellSize.y + prefs_.cellOffset.y;
    const float dz = prefs_.cellSize.z + prefs_.cellOffset.z;

    // With x = 3 and z = 2, index 7 gives column 1, row floor(1 / 3) = 0 and layer floor(7 / 6) =
    // 1.
    const int column = i % x;
    const float row = std::floor(static_cast<float>(i % perLayer) / static_cast<float>(x));
    const float layer = std::floor(static_cast<float>(i) / static_cast<float>(perLayer));

    // The added half aims at the cell's middle and the subtraction centres the grid: x = 3 and dx
    // = 2 put the columns at -2, 0 and 2. Height is not centred, so layer 0 stays at local y = 0.
    engine::Vector3 local{(static_cast<float>(column) + 0.5f) * dx - static_cast<float>(x) * dx * 0.5f,
                          layer * dy, (row + 0.5f) * dz - static_cast<float>(z) * dz * 0.5f};
    engine::Transform* center = prefs_.center.Get();
    if (center == nullptr) {
        engine::Log::Warning(NoCenter);
        return local;
    }
    return center->TransformPoint(local);
}

}  // namespace magicshop
