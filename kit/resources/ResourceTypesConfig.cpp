/*
 * Exchanges the table of kinds with asset files as one field.
 */
#include "kit/resources/ResourceTypesConfig.h"

namespace magicshop {

void ResourceTypesConfig::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "typesList", typesList);
}

}  // namespace magicshop
