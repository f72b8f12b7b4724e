/*
 * Exposes the object's pool kind to field visitors as "type".
 */
#include "core/pool/IPooledObject.h"

namespace magicshop {

void IPooledObject::Fields(engine::FieldVisitor& visitor) {
    Visit(visitor, "type", type_);
}

}  // namespace magicshop
