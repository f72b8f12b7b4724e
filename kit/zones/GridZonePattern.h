#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// The slots of a zone: layers of xRowSize × zRowSize cells centred on `center` in its local x-z
// plane, filled along x, then along z, then one layer higher. Slot 0 is the corner with the
// smallest local x and z; capacity alone bounds the number of layers.
class GridZonePattern {
public:
    // Editor settings of a zone's grid.
    struct Preferences {
        // Frame of the grid: slots are computed in its local space (its position, rotation and
        // scale apply).
        engine::Ref<engine::Transform> center;
        engine::Vector3 cellSize{1, 1, 1};
        engine::Vector3 cellOffset{};  // gap added to each cell size
        int xRowSize = 1;              // cells along local x in one layer
        int zRowSize = 1;              // cells along local z in one layer

        void Fields(engine::FieldVisitor& visitor);
    };

    static constexpr const char* NoCenter =
        "The zone grid has no center; its slots are placed in world space.";

    GridZonePattern() = default;
    explicit GridZonePattern(const Preferences& prefs) : prefs_(prefs) {}

    // World position of slot `index` (0 or more). A grid without a center places slots in world
    // space, with a warning. Row sizes below 1 count as 1: such a grid is a configuration error,
    // and must not divide by zero.
    engine::Vector3 GetPosition(int index) const;

    const Preferences& Prefs() const { return prefs_; }

private:
    Preferences prefs_;
};

}  // namespace magicshop
