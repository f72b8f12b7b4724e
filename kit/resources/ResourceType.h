#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// A kind of resource, identified by its name (`value`). Two resource types with the same value
// are the same kind everywhere: as dictionary keys, in accepted-type lists, in comparisons. Saved
// and configured as {"value": "<name>"}. A default ResourceType has no value.
class ResourceType {
public:
    ResourceType();
    explicit ResourceType(std::string value);

    const std::string& Value() const { return value_; }
    // "ResourceType." followed by the value, formed when the value is set.
    const std::string& ToString() const { return toString_; }

    // Ordinal comparison of the values.
    bool Equals(const ResourceType& other) const { return &other == this || value_ == other.value_; }
    // A missing other is never equal.
    bool Equals(const ResourceType* other) const { return other != nullptr && Equals(*other); }
    bool operator==(const ResourceType& other) const { return value_ == other.value_; }

    // The hash of the value; 0 for a resource type without one.
    size_t GetHashCode() const { return value_.empty() ? 0 : std::hash<std::string>{}(value_); }

    void Fields(engine::FieldVisitor& visitor);

private:
    std::string value_;
    std::string toString_;
};

}  // namespace magicshop

template <>
struct std::hash<magicshop::ResourceType> {
    size_t operator()(const magicshop::ResourceType& type) const { return type.GetHashCode(); }
};
