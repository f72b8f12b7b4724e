#include "game/production/ResourcesCreatorConfig.h"

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void ResourcesCreatorConfig::Fields(engine::FieldVisitor& visitor) {
    if (!visitor.IsReading()) {
        if (types) engine::Visit(visitor, "types", *types);
        return;
    }
    // Read into a map of its own, so that a file without the member leaves the map absent.
    auto read = types ? types : std::make_shared<TypesMap>();
    if (!visitor.BeginRecord("types")) return;
    read->Fields(visitor);
    visitor.EndRecord();
    read->OnAfterDeserialize();
    types = read;
}

}  // namespace magicshop
