/*
 * Supplies run-time ids from one atomic counter, so threads get distinct values, and turns C++
 * type information into readable names.
 */
#include "engine/scene/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace engine {

int Object::NextRuntimeId() {
    static std::atomic<int> next{-1};
    // fetch_sub returns the value before the subtraction: -1 first, then -2.
    return next.fetch_sub(1, std::memory_order_relaxed);
}

std::string Object::TypeName() const { return ReadableTypeName(typeid(*this)); }

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace engine
