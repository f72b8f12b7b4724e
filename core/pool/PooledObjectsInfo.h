#pragma once
#include <vector>

#include "core/pool/ObjectInfo.h"
#include "engine/assets/Asset.h"

namespace magicshop {

// The pool's configuration asset (asset type "PooledObjectsInfo"): the kinds the pool keeps, in
// the order their pools are built.
class PooledObjectsInfo : public engine::Asset {
public:
    std::vector<ObjectInfo> list;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace magicshop
