/*
 * Exposes the configured kinds to serialization under the key "list".
 */
#include "core/pool/PooledObjectsInfo.h"

namespace magicshop {

void PooledObjectsInfo::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "list", list);
}

}  // namespace magicshop
