#pragma once
#include <string>

namespace magicshop {

// One entry of the key-value store.
struct PlayerPrefsData {
    std::string Kay;
    std::string Value;
};

}  // namespace magicshop
