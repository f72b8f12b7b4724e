#pragma once
#include <string_view>

#include "engine/base/Log.h"

namespace magicshop {

// Null tests for plain references (raw pointers, shared and unique pointers, callables).
// An engine object can also be dead while referenced; use EngineObjectExtension for those.
struct ObjectExtension {
    // True when `obj` is null; then `message` is logged as information.
    template <typename P>
    static bool IsNull(const P& obj, std::string_view message) {
        if (obj != nullptr) return false;
        engine::Log::Info(message);
        return true;
    }
    template <typename P>
    static bool IsNull(const P& obj) {
        return obj == nullptr;
    }
    template <typename P>
    static bool NotNull(const P& obj) {
        return obj != nullptr;
    }
    // True when `obj` is null, with the warning "Object is null.".
    template <typename P>
    static bool LogIfNull(const P& obj) {
        if (obj != nullptr) return false;
        engine::Log::Warning(kObjectIsNull);
        return true;
    }
    // True when `obj` is set; a null one gives the warning "Object is null." and false.
    template <typename P>
    static bool LogNotNull(const P& obj) {
        return !LogIfNull(obj);
    }

    static constexpr std::string_view kObjectIsNull = "Object is null.";
};

}  // namespace magicshop
