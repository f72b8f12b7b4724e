#pragma once
#include <string>
#include <string_view>

namespace magicshop {

struct SLPath {
    // The app's persistent data directory joined with `fileName`.
    static std::string GetPath(std::string_view fileName);
};

}  // namespace magicshop
