#pragma once
#include "core/pool/PooledObjectType.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// One kind of the pool's configuration: what is copied for it and how many copies are made at
// start-up. In files: {"type": "MagicCoin", "objectTemplate": <template id>, "startNumber": 20}.
struct ObjectInfo {
    PooledObjectType type = PooledObjectType::MagicBook;
    engine::AssetRef<engine::ObjectTemplate> objectTemplate;
    int startNumber = 0;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
