#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

// Records every log message while it lives; for tests and tools.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogMessage> Messages() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // How many messages of that level have exactly this text.
    int Count(LogLevel level, std::string_view text) const;
    // True when some message of that level contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Size() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogMessage> messages_;
    LogSubscription subscription_;
};

}  // namespace engine
