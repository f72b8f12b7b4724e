#pragma once
#include "core/collections/SerializedDictionary.h"
#include "core/registry/ISingleComponent.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// Upgrade levels: the stable id of each upgrade to its current level.
class UpgradeDB : public ISingleComponent {
public:
    SerializedDictionary<int, int> upgradeLvls;

    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "upgradeLvls", upgradeLvls); }
};

}  // namespace magicshop
