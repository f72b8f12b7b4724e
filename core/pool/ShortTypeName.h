#pragma once
#include <string>

#include "engine/scene/Object.h"

namespace magicshop {

// The name of a type without its namespaces ("GameObject", "IPooledObject"), as the pool's and
// the resource creators' messages name types.
template <typename T>
std::string ShortTypeNameOf() {
    std::string name = engine::TypeNameOf<T>();
    // Only the namespaces before the class name: a template argument list may hold "::" too.
    size_t end = name.find('<');
    size_t split = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    return split == std::string::npos ? name : name.substr(split + 2);
}

}  // namespace magicshop
