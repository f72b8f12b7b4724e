/*
 * Passes one pool kind's settings to a field visitor by name.
 */
#include "core/pool/ObjectInfo.h"

namespace magicshop {

void ObjectInfo::Fields(engine::FieldVisitor& visitor) {
    Visit(visitor, "type", type);
    engine::Visit(visitor, "objectTemplate", objectTemplate);
    engine::Visit(visitor, "startNumber", startNumber);
}

}  // namespace magicshop
