/*
 * Checks KeyValueStore through its typed getters and setters and through the JSON file behind it.
 * Most tests work on a file in a TempDirectory of their own and open a second store on the same
 * path to see what really reached the disk, since changes stay in memory until Save. The last test
 * uses the process-wide Shared store, whose file follows Storage's persistent data path, so it has
 * to put that global path back.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include "engine/base/LogCapture.h"
#include "engine/storage/Storage.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

using testing_storage::TempDirectory;

// The result of the read is ignored: a failed read leaves the text empty, which then fails the
// caller's comparison.
std::string FileText(const std::string& path) {
    std::string text;
    Storage::ReadAllText(path, text);
    return text;
}

TEST(KeyValueStoreTest, SavedEntriesAreSeenByTheNextInstanceWithTheirTypes) {
    TempDirectory dir;
    std::string path = dir.File("prefs.json");
    {
        // The inner scope ends this store before the next one opens the file, so the values below
        // can only come from disk.
        KeyValueStore store(path);
        store.SetString("name", "Zauberin ✨");
        store.SetInt("level", -7);
        store.SetFloat("volume", 0.1f);
        store.SetFloat("whole", 3.0f);
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.GetString("name"), "Zauberin ✨");
    EXPECT_EQ(store.GetInt("level"), -7);
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    // A whole float must come back as a float. Were 3.0 saved as a plain integer, GetFloat would
    // see another type and return -1.
    EXPECT_EQ(store.GetFloat("whole", -1.0f), 3.0f);
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty string is a value, not a missing key, so the default isn't used.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    // One file, a JSON object in the order keys were first set.
    EXPECT_EQ(FileText(path).substr(0, 14), "{\n  \"name\": \"Z");
}

TEST(KeyValueStoreTest, AKeyReadAsAnotherTypeOrMissingGivesTheDefault) {
    TempDirectory dir;
    KeyValueStore store(dir.File("prefs.json"));
    // Neither the text "12" nor the number 12 is converted to the other type. Even an integer read
    // as a float gives the default.
    store.SetString("text", "12");
    store.SetInt("number", 12);
    store.SetFloat("ratio", 0.5f);
    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetString("number", "none"), "none");
    EXPECT_EQ(store.GetFloat("number", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("ratio", -1), -1);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("text", 5);  // a key changes its type when set with another
    EXPECT_EQ(store.GetInt("text"), 5);
    EXPECT_EQ(store.GetString("text", "none"), "none");
}

TEST(KeyValueStoreTest, ChangesReachTheFileOnlyOnSave) {
    TempDirectory dir;
    std::string path = dir.File("prefs.json");
    KeyValueStore store(path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    EXPECT_FALSE(Storage::Exists(path));
    // A second store on the path knows only the file, which doesn't exist yet, so it can't see the
    // unsaved keys.
    EXPECT_FALSE(KeyValueStore(path).HasKey("a"));
    ASSERT_TRUE(store.Save());

    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    // The deletion is still in memory only, so the file keeps the key until the next Save.
    EXPECT_TRUE(KeyValueStore(path).HasKey("a"));
    ASSERT_TRUE(store.Save());
    KeyValueStore afterDelete(path);
    EXPECT_FALSE(afterDelete.HasKey("a"));
    EXPECT_EQ(afterDelete.GetInt("b"), 2);

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(KeyValueStore(path).HasKey("b"));
    // Saving an emptied store leaves an empty JSON object, not a missing file.
    EXPECT_EQ(FileText(path), "{}");
}

TEST(KeyValueStoreTest, SaveWithoutChangesLeavesTheFileAlone) {
    TempDirectory dir;
    std::string path = dir.File("prefs.json");
    ASSERT_TRUE(Storage::WriteAllText(path, R"({"a": 1})"));
    KeyValueStore store(path);
    // This read makes sure the store has taken in the 1 before the file changes underneath it.
    EXPECT_EQ(store.GetInt("a"), 1);
    ASSERT_TRUE(Storage::WriteAllText(path, R"({"a": 2})"));  // changed behind the store's back
    ASSERT_TRUE(store.Save());
    // Had Save written without a pending change, the file would hold the store's 1 again.
    EXPECT_EQ(FileText(path), R"({"a": 2})");
}

TEST(KeyValueStoreTest, ACorruptFileIsReportedAndKeptUntilTheNextSave) {
    TempDirectory dir;
    std::string path = dir.File("prefs.json");
    // Three ways to be corrupt: JSON cut off before its closing brace, valid JSON that isn't an
    // object, and bytes that aren't valid UTF-8.
    for (const char* corrupt : {"{\"a\": 1", "[1, 2]", "\xFF\xFE"}) {
        ASSERT_TRUE(Storage::WriteAllText(path, corrupt));
        LogCapture log;
        KeyValueStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", 9), 9);
        // Both lookups above hit the corrupt file's store, yet the problem is reported once.
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << corrupt;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "The key-value store \"" + path + "\" is corrupt"));
        EXPECT_EQ(FileText(path), corrupt);

        ASSERT_TRUE(store.Save());  // the next save replaces it, even without changes
        EXPECT_EQ(FileText(path), "{}");
        store.SetInt("a", 3);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(KeyValueStore(path).GetInt("a"), 3);
    }
}

TEST(KeyValueStoreTest, TheSharedStoreLivesInTheDataDirectoryAndFollowsIt) {
    TempDirectory first, second;
    Storage::SetPersistentDataPath(first.Path());
    KeyValueStore& shared = KeyValueStore::Shared();
    EXPECT_EQ(shared.FilePath(), first.File("preferences.json"));
    shared.SetInt("coins", 25);
    ASSERT_TRUE(shared.Save());
    EXPECT_EQ(KeyValueStore(first.File("preferences.json")).GetInt("coins"), 25);

    Storage::SetPersistentDataPath(second.Path());
    EXPECT_FALSE(KeyValueStore::Shared().HasKey("coins"));
    // Shared stays one object while its content changes with the directory, so references to it
    // remain valid.
    EXPECT_EQ(&KeyValueStore::Shared(), &shared);
    Storage::SetPersistentDataPath(first.Path());
    // Back in the first directory, the coins are read from the file saved there.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("coins"), 25);
    // Clears the global path so that later tests in this process don't use a directory that is
    // about to be removed.
    Storage::SetPersistentDataPath("");
}

}  // namespace
}  // namespace engine
