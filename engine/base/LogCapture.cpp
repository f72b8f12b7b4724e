/*
 * Collects a copy of every message logged while the object lives. The handler runs on the logging
 * thread, so it and the queries share one mutex.
 */
#include "engine/base/LogCapture.h"

#include <algorithm>

namespace engine {

LogCapture::LogCapture() {
    // The handler keeps this, so the object must stay at its address until it unsubscribes.
    subscription_ = Log::Subscribe([this](const LogMessage& m) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(m);
    });
}

// Unsubscribe waits for calls running on other threads, so none touches the members once they are
// destroyed.
LogCapture::~LogCapture() { Log::Unsubscribe(subscription_); }

std::vector<LogMessage> LogCapture::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& m : messages_)
        if (m.level == level) out.push_back(m.text);
    return out;
}

// The whole text must match, unlike in Contains, where a part is enough.
int LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                          [&](const LogMessage& m) { return m.level == level && m.text == text; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(messages_.begin(), messages_.end(), [&](const LogMessage& m) {
        return m.level == level && m.text.find(fragment) != std::string::npos;
    });
}

size_t LogCapture::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
}

}  // namespace engine
