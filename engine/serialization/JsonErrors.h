#pragma once
// Engine-internal: nlohmann-json's exception texts without their "[json.exception.parse_error.101] "
// tag, for messages people read.
#include <string>

namespace engine {

inline std::string JsonLibraryMessage(const char* what) {
    std::string message = what;
    if (!message.empty() && message.front() == '[') {
        size_t close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    return message;
}

}  // namespace engine
