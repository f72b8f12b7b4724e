#include "engine/base/Log.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Subscriber {
    LogSubscription id;
    std::shared_ptr<std::function<void(const LogMessage&)>> handler;
};

struct LogState {
    std::mutex mutex;
    std::vector<Subscriber> subscribers;
    LogSubscription nextId = 1;
    std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Log)};
    std::atomic<bool> consoleEnabled{true};
    std::atomic<bool> stackTraces{true};
    std::mutex consoleMutex;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

// Importance for console filtering: errors first, plain messages last.
int Importance(LogLevel level) {
    switch (level) {
        case LogLevel::Exception:
        case LogLevel::Error:
        case LogLevel::Assert: return 0;
        case LogLevel::Warning: return 1;
        case LogLevel::Log: return 2;
    }
    return 2;
}

std::string CaptureStackTrace() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, n);
    std::string trace;
    if (symbols == nullptr) return trace;
    // Skip this function and the log's own frames.
    for (int i = 3; i < n; ++i) {
        trace += symbols[i];
        trace += '\n';
    }
    std::free(symbols);
    return trace;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "Error";
        case LogLevel::Assert: return "Assert";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Log: return "Log";
        case LogLevel::Exception: return "Exception";
    }
    return "Log";
}

void Log::Info(std::string_view text) { Write(LogLevel::Log, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.consoleEnabled.load(std::memory_order_relaxed) &&
        Importance(level) <= Importance(static_cast<LogLevel>(s.consoleLevel.load(std::memory_order_relaxed)))) {
        std::lock_guard<std::mutex> lock(s.consoleMutex);
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    std::vector<Subscriber> snapshot;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.subscribers.empty()) return;
        snapshot = s.subscribers;
    }
    LogMessage message{std::string(text), s.stackTraces.load() ? CaptureStackTrace() : std::string(), level};
    for (const Subscriber& sub : snapshot) (*sub.handler)(message);
}

LogSubscription Log::Subscribe(std::function<void(const LogMessage&)> handler) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    LogSubscription id = s.nextId++;
    s.subscribers.push_back({id, std::make_shared<std::function<void(const LogMessage&)>>(std::move(handler))});
    return id;
}

void Log::Unsubscribe(LogSubscription id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.subscribers, [id](const Subscriber& sub) { return sub.id == id; });
}

void Log::SetConsoleLevel(LogLevel mostVerbose) { State().consoleLevel = static_cast<int>(mostVerbose); }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
void Log::SetCaptureStackTraces(bool enabled) { State().stackTraces = enabled; }

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (numeric) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < args.size()) {
                        out += *(args.begin() + index);
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
