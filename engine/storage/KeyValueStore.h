#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// A persistent store of small named values (settings, flags, the odd record as text). Each key
// holds a string, an int or a float; reading a key as another type gives the default. All
// entries live in one JSON file, read at the first access and written, atomically, by Save():
// changes made without Save() are lost at exit. A corrupt file logs one warning and the store
// starts empty; the file is left alone until the next Save(). Safe to call from any thread.
class KeyValueStore {
  public:
    // The store of the app: "preferences.json" in the persistent data directory. When the app
    // sets another data directory, the store follows it at its next access (unsaved changes
    // made for the old directory are dropped).
    static KeyValueStore& Shared();

    explicit KeyValueStore(std::string filePath);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0);
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the entries when anything changed since the file was read or written, or when the
    // file is missing or corrupt. False (with a logged warning) when the file cannot be written.
    bool Save();

    // The file the store reads and writes now.
    std::string FilePath();

  private:
    struct Entries;
    KeyValueStore();  // the shared store, which follows the data directory

    void EnsureLoaded();  // with mutex_ held

    std::mutex mutex_;
    bool followsDataDirectory_ = false;
    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool fileMatches_ = false;  // the file holds exactly the entries in memory
    std::unique_ptr<Entries> entries_;
};

}  // namespace engine
