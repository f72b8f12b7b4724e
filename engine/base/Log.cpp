#include "engine/base/Log.h"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// One subscription. Messages under way count their calls here, so that removing the subscription
// can wait for them and later messages can see that it is gone.
struct Subscription {
    explicit Subscription(std::function<void(const LogMessage&)> h) : handler(std::move(h)) {}
    std::function<void(const LogMessage&)> handler;
    std::mutex mutex;
    std::condition_variable idle;
    int calls = 0;  // calls running now, on any thread
    bool removed = false;
};

struct Subscriber {
    LogSubscription id;
    std::shared_ptr<Subscription> subscription;
};

// The subscriptions this thread is calling now (a handler that logs nests), so that a handler
// may remove its own subscription without waiting for itself.
thread_local std::vector<const Subscription*> callingOnThisThread;

int CallsOnThisThread(const Subscription* subscription) {
    return static_cast<int>(
        std::count(callingOnThisThread.begin(), callingOnThisThread.end(), subscription));
}

// Calls the handler unless the subscription has been removed; the call counts as under way
// until it returns.
void Deliver(Subscription& subscription, const LogMessage& message) {
    {
        std::lock_guard<std::mutex> lock(subscription.mutex);
        if (subscription.removed) return;
        ++subscription.calls;
    }
    struct Done {
        Subscription& subscription;
        ~Done() {
            callingOnThisThread.pop_back();
            {
                std::lock_guard<std::mutex> lock(subscription.mutex);
                --subscription.calls;
            }
            subscription.idle.notify_all();
        }
    };
    callingOnThisThread.push_back(&subscription);
    Done done{subscription};
    subscription.handler(message);
}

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
    for (const Subscriber& sub : snapshot) Deliver(*sub.subscription, message);
}

LogSubscription Log::Subscribe(std::function<void(const LogMessage&)> handler) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    LogSubscription id = s.nextId++;
    s.subscribers.push_back({id, std::make_shared<Subscription>(std::move(handler))});
    return id;
}

void Log::Unsubscribe(LogSubscription id) {
    LogState& s = State();
    std::shared_ptr<Subscription> removed;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = std::find_if(s.subscribers.begin(), s.subscribers.end(),
                               [id](const Subscriber& sub) { return sub.id == id; });
        if (it == s.subscribers.end()) return;
        removed = it->subscription;
        s.subscribers.erase(it);
    }
    // Messages that took their list before the removal see the flag; calls already running on
    // other threads are waited for. After this returns the handler is never called again, so its
    // owner may be freed.
    int own = CallsOnThisThread(removed.get());
    std::unique_lock<std::mutex> lock(removed->mutex);
    removed->removed = true;
    removed->idle.wait(lock, [&] { return removed->calls <= own; });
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
