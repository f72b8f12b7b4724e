#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Object.h"

namespace magicshop {

// The identity of exactly one C++ type, with its readable full name for messages. A default
// TypeId is the null type. Matching is by exact identity: a class and its bases are different.
class TypeId {
public:
    TypeId() = default;
    explicit TypeId(const std::type_info& info) : info_(&info), hash_(info.hash_code()) {}

    // The type named at the call.
    template <typename T>
    static const TypeId& Of() {
        static const TypeId id(typeid(T));
        return id;
    }
    // The most-derived type of an object; null for a null pointer.
    template <typename T>
    static TypeId OfObject(const T* object) {
        if (object == nullptr) return {};
        if constexpr (std::is_polymorphic_v<T>) {
            return TypeId(typeid(*object));
        } else {
            return Of<T>();
        }
    }

    bool IsNull() const { return info_ == nullptr; }
    const std::type_info* Info() const { return info_; }
    // "magicshop::LevelDB"; empty for the null type.
    std::string FullName() const { return info_ ? engine::ReadableTypeName(*info_) : std::string(); }
    size_t Hash() const { return hash_; }

    bool operator==(const TypeId& other) const {
        if (info_ == other.info_) return true;
        return info_ != nullptr && other.info_ != nullptr && hash_ == other.hash_ && *info_ == *other.info_;
    }

private:
    const std::type_info* info_ = nullptr;
    size_t hash_ = 0;
};

struct TypeIdHash {
    size_t operator()(const TypeId& id) const { return id.Hash(); }
};

}  // namespace magicshop

template <>
struct std::hash<magicshop::TypeId> {
    size_t operator()(const magicshop::TypeId& id) const { return id.Hash(); }
};
