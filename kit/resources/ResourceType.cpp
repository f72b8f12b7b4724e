#include "kit/resources/ResourceType.h"

namespace magicshop {
namespace {
constexpr const char* kPrefix = "ResourceType.";
}

ResourceType::ResourceType() : toString_(kPrefix) {}

ResourceType::ResourceType(std::string value) : value_(std::move(value)), toString_(kPrefix + value_) {}

void ResourceType::Fields(engine::FieldVisitor& visitor) {
    Visit(visitor, "value", value_);
    // The text form follows the value read from a file.
    if (visitor.IsReading()) toString_ = kPrefix + value_;
}

}  // namespace magicshop
