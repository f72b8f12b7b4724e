/*
 * Exposes the tile's renderer reference to serialization as "meshFilter".
 */
#include "game/production/Floor.h"

#include "engine/scene/RefFields.h"

namespace magicshop {

void Floor::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "meshFilter", meshFilter);
}

}  // namespace magicshop
