#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SdkLog;

// The crash reporter: custom keys (text values) that a crash report carries. Setting a key again
// replaces its value. Safe from any thread.
class CrashReporterSdk {
public:
    explicit CrashReporterSdk(SdkLog& log) : log_(log) {}

    void SetCustomKey(std::string_view key, std::string_view value);

    // The keys in the order they were first set, each with its latest value.
    std::vector<std::pair<std::string, std::string>> CustomKeys() const;
    // The latest value of `key`; false when it was never set.
    bool TryGetCustomKey(std::string_view key, std::string& value) const;

private:
    SdkLog& log_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> keys_;
};

}  // namespace engine
