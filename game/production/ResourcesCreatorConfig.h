#pragma once
#include <memory>

#include "core/collections/SerializedDictionary.h"
#include "core/pool/PooledObjectType.h"
#include "core/registry/ISingleComponent.h"
#include "engine/assets/Asset.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// Which pooled object kind stands for one item of each resource kind (asset type
// "ResourcesCreatorConfig", file "ResourceCreatorConfig.asset.json"). Resource creators are built
// from it; once loaded it is kept in the service registry.
//
//   {"type": "ResourcesCreatorConfig", "id": 3001,
//    "fields": {"types": {"values": [{"key": {"value": "Potion"}, "value": "MagicPotion"}]}}}
class ResourcesCreatorConfig : public engine::Asset, public ISingleComponent {
public:
    using TypesMap = SerializedDictionary<ResourceType, PooledObjectType>;

    // Null when the asset has no "types" member.
    std::shared_ptr<TypesMap> types;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
