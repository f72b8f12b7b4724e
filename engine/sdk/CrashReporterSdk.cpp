/*
 * Keeps the custom keys in a vector searched linearly under a mutex, which preserves the order of
 * first setting; readers get copies.
 */
#include "engine/sdk/CrashReporterSdk.h"

#include "engine/sdk/SdkLog.h"
#include "engine/sdk/SdkValue.h"

namespace engine {

void CrashReporterSdk::SetCustomKey(std::string_view key, std::string_view value) {
    {
        std::lock_guard lock(mutex_);
        bool found = false;
        for (auto& [name, current] : keys_) {
            if (name != key) continue;
            current = value;
            found = true;
            break;
        }
        if (!found) keys_.emplace_back(std::string(key), std::string(value));
    }
    // Written after the lock is released, so two threads setting one key may log in another order
    // than they stored.
    log_.Write("set_custom_key key=" + std::string(key) + " value=" + QuoteForSdkLog(value));
}

std::vector<std::pair<std::string, std::string>> CrashReporterSdk::CustomKeys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

bool CrashReporterSdk::TryGetCustomKey(std::string_view key, std::string& value) const {
    std::lock_guard lock(mutex_);
    for (const auto& [name, current] : keys_) {
        if (name != key) continue;
        value = current;
        return true;
    }
    // A miss empties the caller's string, so old content cannot pass for a value.
    value.clear();
    return false;
}

}  // namespace engine
