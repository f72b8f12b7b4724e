/*
 * Keeps small named values in a JSON object in memory and mirrors it to one file. Each access
 * takes the mutex and then calls EnsureLoaded, which reads the file the first time and, for the
 * shared store, again when the data directory has changed. Setters and deletions touch only memory
 * and mark it dirty; Save writes the whole object through Storage's atomic write. The dirty flag
 * and the flag for a matching file together decide whether Save has anything to do.
 */
#include "engine/storage/KeyValueStore.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/serialization/JsonErrors.h"
#include "engine/serialization/NumberText.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {

constexpr const char* kSharedFileName = "preferences.json";

std::string SharedFilePath() {
    return Storage::Combine(Storage::PersistentDataPath(), kSharedFileName);
}

}  // namespace

// Insertion-ordered, so that the file lists keys in the order they were first set.
struct KeyValueStore::Entries {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

KeyValueStore& KeyValueStore::Shared() {
    static KeyValueStore* shared = new KeyValueStore();  // never destroyed: may be used during exit
    return *shared;
}

// The path stays empty here, so the first EnsureLoaded sees a different path and fills it in.
KeyValueStore::KeyValueStore() : followsDataDirectory_(true), entries_(std::make_unique<Entries>()) {}

KeyValueStore::KeyValueStore(std::string filePath)
    : path_(std::move(filePath)), entries_(std::make_unique<Entries>()) {}

// Defined here, where Entries is complete, because the unique_ptr needs the full type to delete
// it.
KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::EnsureLoaded() {
    if (followsDataDirectory_) {
        std::string current = SharedFilePath();
        if (current != path_) {
            path_ = std::move(current);
            // Forces a reload from the new path; the code below then replaces the entries and
            // clears the dirty flag.
            loaded_ = false;
        }
    }
    if (loaded_) return;
    // Set before reading, so that a missing or unreadable file is tried once and not again at
    // every access.
    loaded_ = true;
    dirty_ = false;
    // Stays false through every early return below, which makes the next Save write a file even if
    // no entry was changed.
    fileMatches_ = false;
    entries_->values = nlohmann::ordered_json::object();
    // Checked first because ReadAllText would log a warning for a file that simply does not exist
    // yet.
    if (!Storage::Exists(path_)) return;
    std::string text;
    if (!Storage::ReadAllText(path_, text)) return;
    try {
        auto parsed = nlohmann::ordered_json::parse(text);
        if (!parsed.is_object()) {
            Log::Warning("The key-value store \"" + path_ +
                         "\" is corrupt: it holds no JSON object; starting empty");
            return;
        }
        // Entries of types the store does not write (hand edits) are dropped.
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            if (it->is_string() || it->is_number()) entries_->values[it.key()] = *it;
        }
        // Equal sizes mean that nothing was dropped. For {"a":1,"b":true} one entry of two is
        // kept, so the file counts as different and Save rewrites it.
        fileMatches_ = entries_->values.size() == parsed.size();
    } catch (const std::exception& e) {
        Log::Warning("The key-value store \"" + path_ + "\" is corrupt: " + JsonLibraryMessage(e.what()) +
                     "; starting empty");
    }
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    entries_->values[std::string(key)] = std::string(value);
    dirty_ = true;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    auto it = entries_->values.find(key);
    if (it == entries_->values.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    entries_->values[std::string(key)] = value;
    dirty_ = true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    auto it = entries_->values.find(key);
    // A number written with a fraction, such as 3.0, is a float to the parser and gives the
    // default here.
    if (it == entries_->values.end() || !it->is_number_integer()) return defaultValue;
    // The parser stores non-negative integers as unsigned, so those are compared as unsigned
    // before narrowing: 3000000000 exceeds 2147483647 and gives the default instead of wrapping.
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                                    : defaultValue;
    }
    auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    // Stored as a JSON float even when whole, so that the entry keeps its type across a save.
    entries_->values[std::string(key)] = NumberText::FloatAsShortDouble(value);
    dirty_ = true;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    auto it = entries_->values.find(key);
    // An entry set with SetInt is no float, so it gives the default rather than a converted value.
    if (it == entries_->values.end() || !it->is_number_float()) return defaultValue;
    float value = 0;
    return NumberText::NarrowToFloat(it->get<double>(), value) ? value : defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    return entries_->values.contains(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    // Deleting an absent key leaves the store unmarked, so it does not cause a write by itself.
    if (entries_->values.erase(std::string(key)) > 0) dirty_ = true;
}

void KeyValueStore::DeleteAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    if (!entries_->values.empty()) dirty_ = true;
    entries_->values = nlohmann::ordered_json::object();
}

bool KeyValueStore::Save() {
    std::lock_guard<std::mutex> lock(mutex_);
    EnsureLoaded();
    if (!dirty_ && fileMatches_) return true;
    // Bytes that are not valid UTF-8 become replacement characters; with the library's default
    // handler dump would throw on them.
    std::string text = entries_->values.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // On failure both flags keep their values, so a later Save tries again.
    if (!Storage::AtomicWriteAllText(path_, text)) return false;
    dirty_ = false;
    fileMatches_ = true;
    return true;
}

std::string KeyValueStore::FilePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Computed afresh, since path_ is empty before the first access and outdated after a directory
    // change until the next one.
    if (followsDataDirectory_) return SharedFilePath();
    return path_;
}

}  // namespace engine
