#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "game/production/CommonResourceGenerator.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// A generator whose every item is of a kind drawn uniformly from `generatingTypesPool` (the
// inherited generatingType is not used for production).
class RandomResourceGenerator : public CommonResourceGenerator {
public:
    // An empty pool has no kind to draw; such a generator makes nothing and says so.
    static constexpr std::string_view EmptyPoolMessage =
        "{0}: generatingTypesPool is empty, no resource type to generate.";

    IBaseResource* Generate() override;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor setting: at least one kind.
    std::vector<ResourceType> generatingTypesPool;
};

}  // namespace magicshop
