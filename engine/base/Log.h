#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The kinds of message an on-device log records, in the order the platform numbers them.
enum class LogLevel : std::uint8_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogLevelName(LogLevel level);

// A message as subscribers receive it: its text, the stack trace where it was logged, its level.
struct LogMessage {
    std::string text;
    std::string stackTrace;
    LogLevel level = LogLevel::Log;
};

using LogSubscription = std::uint64_t;

// The engine's log. Info, warning and error channels; every message also goes to each subscriber,
// on the thread that logged it. Safe to call from any thread.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Subscribers are called with the log's internal lock released, so a subscriber may log
    // or unsubscribe (itself too).
    static LogSubscription Subscribe(std::function<void(const LogMessage&)> handler);
    // Once this returns the handler is never called again: calls under way on other threads are
    // waited for. A handler must therefore not remove a subscription whose handler, on another
    // thread, is waiting to remove this one.
    static void Unsubscribe(LogSubscription id);

    // Messages of a lower importance than this are not printed to the console. Subscribers
    // still receive every message.
    static void SetConsoleLevel(LogLevel mostVerbose);
    static void SetConsoleEnabled(bool enabled);
    // Stack traces cost a few microseconds; they are captured only while someone subscribes.
    static void SetCaptureStackTraces(bool enabled);
};

// Formats "{0} has no {1}"-style patterns; a placeholder without an argument is kept as written.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace engine
