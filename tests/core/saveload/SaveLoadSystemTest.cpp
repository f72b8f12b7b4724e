/*
 * Checks saving and loading of whole records through real files, from the choice of backend to
 * recovery from damage. A typical test saves a filled record, inspects or overwrites the file on
 * disk, loads into another record and then compares the values, the file names and the logged
 * messages. The backup tests build on the order of saves: a save moves the earlier content to a
 * .bak file, and an unreadable file is renamed with a numbered .corrupt suffix before the backup
 * or the defaults are used.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SaveLoadFixtures.h"
#include "core/saveload/BinaryEncryption.h"
#include "core/saveload/Json.h"
#include "core/saveload/SLComponent.h"
#include "core/saveload/SLPath.h"
#include "core/saveload/SaveLoadSystem.h"

using namespace magicshop;
using namespace saveload_test;
using engine::LogLevel;

namespace {

// Has fields but no GetDataAttribute, so nothing tells the system which file or backend to use.
struct Undeclared {
    int x = 0;
    void Fields(engine::FieldVisitor& visitor) { Visit(visitor, "x", x); }
};

TEST(DataAttribute, EachConstructorFillsTheRestWithDefaults) {
    struct Case {
        DataAttribute attribute;
        // Equals the number of arguments passed to the constructor, from 1 to 4.
        int id;
        SaveLoadType type;
        EncryptionType encryption;
        PlayerPrefsMode mode;
    };
    const std::vector<Case> cases = {
        {DataAttribute("a"), 1, SaveLoadType::Json, EncryptionType::None, PlayerPrefsMode::PlayerPrefsToJson},
        {DataAttribute("a", SaveLoadType::Xml), 2, SaveLoadType::Xml, EncryptionType::None,
         PlayerPrefsMode::PlayerPrefsToJson},
        {DataAttribute("a", SaveLoadType::PlayerPrefs, EncryptionType::Binary), 3, SaveLoadType::PlayerPrefs,
         EncryptionType::Binary, PlayerPrefsMode::PlayerPrefsToJson},
        {DataAttribute("a", SaveLoadType::PlayerPrefs, EncryptionType::None, PlayerPrefsMode::PlayerPrefs), 4,
         SaveLoadType::PlayerPrefs, EncryptionType::None, PlayerPrefsMode::PlayerPrefs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.attribute.FileName(), "a");
        EXPECT_EQ(c.attribute.ConstructorID(), c.id);
        EXPECT_EQ(c.attribute.GetSaveLoadType(), c.type) << c.id;
        EXPECT_EQ(c.attribute.GetEncryptionType(), c.encryption) << c.id;
        EXPECT_EQ(c.attribute.GetPlayerPrefsMode(), c.mode) << c.id;
    }
}

using SaveLoadSystemTest = DataDirectoryTest;

TEST_F(SaveLoadSystemTest, ARecordWithoutDeclarationIsRefusedOnEveryCall) {
    SaveLoadSystem system;
    Undeclared record;
    EXPECT_FALSE(system.TrySave(record));
    EXPECT_FALSE(system.TryLoad(record));
    EXPECT_FALSE(system.TrySave(record));
    // Three calls give three warnings, so a refusal is reported again each time and not just for
    // the first call.
    EXPECT_EQ(log.Count(LogLevel::Warning, "The attribute was not found."), 3);
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(SaveLoadSystemTest, JsonWithBinaryRoundTripsThroughAHexFile) {
    JsonBinary saved = JsonBinary::Filled(3);
    ASSERT_TRUE(SLComponent::Instance()->TrySave(saved));
    EXPECT_EQ(SLPath::GetPath("sample.slsy"), PathOf("sample.slsy"));

    std::string file = Read("sample.slsy");
    ASSERT_FALSE(file.empty());
    // The stored text may hold uppercase hex digits only, without separators or a line end.
    EXPECT_EQ(file.find_first_not_of("0123456789ABCDEF"), std::string::npos) << file;
    std::string json;
    ASSERT_TRUE(BinaryEncryption().Decode(file, json));
    // rfind with position 0 can match only at the start, so this is a prefix test. The ratio is
    // 0.25 * 3 = 0.75.
    EXPECT_EQ(json.rfind("{\"count\":3,\"ratio\":0.75,", 0), 0u) << json;

    JsonBinary loaded;
    ASSERT_TRUE(SLComponent::Instance()->TryLoad(loaded));
    EXPECT_TRUE(loaded.SameAs(saved));
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(SaveLoadSystemTest, NoEncryptionStoresTheJsonTextUnchanged) {
    JsonPlain saved = JsonPlain::Filled(1);
    ASSERT_TRUE(SLComponent::Instance()->TrySave(saved));
    // The literal fixes the format: members in visiting order, quotes escaped, é written as it is,
    // and the table as a list of key and value pairs in the order they were added.
    EXPECT_EQ(
        Read("plain.json"),
        R"({"count":1,"ratio":0.25,"name":"shop \"1\" é","table":{"values":[{"key":1,"value":2},{"key":-1,"value":7}]}})");
}

TEST_F(SaveLoadSystemTest, AnAbsentFileGivesTheDefaultRecordWithoutAMessage) {
    // The record starts with other values so that a load which returns false without resetting it
    // would be noticed.
    JsonBinary record = JsonBinary::Filled(8);
    EXPECT_FALSE(SLComponent::Instance()->TryLoad(record));
    EXPECT_TRUE(record.SameAs(JsonBinary()));
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(SaveLoadSystemTest, AnUndecodableFileIsOneWarningSetAsideAndGivesTheDefaultRecord) {
    Write("sample.slsy", "7B0");  // an odd number of digits
    JsonBinary record = JsonBinary::Filled(8);
    EXPECT_FALSE(SLComponent::Instance()->TryLoad(record));
    EXPECT_TRUE(record.SameAs(JsonBinary()));
    const std::string path = PathOf("sample.slsy");
    EXPECT_EQ(log.Messages().size(), 1u) << "one clear message";
    EXPECT_EQ(log.Count(LogLevel::Warning, "The saved file " + path +
                                               " could not be loaded: The input is not a valid hex string as "
                                               "its length is not a multiple of 2. It was kept as " +
                                               path + ".corrupt-1; the game starts from its defaults."),
              1);
    // The file is moved rather than copied, so the damaged content is not read again on the next
    // load.
    EXPECT_FALSE(Exists("sample.slsy"));
    EXPECT_EQ(Read("sample.slsy.corrupt-1"), "7B0") << "the unreadable file is kept as it was";
}

TEST_F(SaveLoadSystemTest, TheFileOfWrongMembersIsNotAcceptedEither) {
    JsonPlain record;
    // This is well-formed JSON, but count holds a string where an int is expected, so the failure
    // comes from the member and not from the parser.
    Write("plain.json", R"({"count":"many"})");
    EXPECT_FALSE(SLComponent::Instance()->TryLoad(record));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "count"));
    EXPECT_TRUE(Exists("plain.json.corrupt-1"));
}

class BackupTest : public DataDirectoryTest {
protected:
    // Saves a filled record and returns the text of its file. Each call also changes the backup,
    // so the order of calls decides what the .bak file holds.
    std::string Encoded(int seed) {
        JsonBinary r = JsonBinary::Filled(seed);
        EXPECT_TRUE(SLComponent::Instance()->TrySave(r));
        return Read("sample.slsy");
    }
};

TEST_F(BackupTest, EachSaveKeepsThePreviousFileAsTheBackup) {
    std::string first = Encoded(1);
    EXPECT_FALSE(Exists("sample.slsy.bak")) << "nothing to back up on the first save";
    std::string second = Encoded(2);
    EXPECT_EQ(Read("sample.slsy.bak"), first);
    Encoded(3);
    // Only one generation is kept: after the third save the backup is the second file and the
    // first is gone.
    EXPECT_EQ(Read("sample.slsy.bak"), second);
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(BackupTest, ACorruptFileIsSetAsideAndTheBackupLoaded) {
    Encoded(1);
    Encoded(2);
    // At this point the file holds seed 2 and the backup seed 1. The text has 16 characters, an
    // even number, so it passes the length check and fails on its characters instead.
    Write("sample.slsy", "not hex at all!!");

    JsonBinary loaded;
    EXPECT_TRUE(SLComponent::Instance()->TryLoad(loaded));
    EXPECT_TRUE(loaded.SameAs(JsonBinary::Filled(1)));
    EXPECT_EQ(Read("sample.slsy.corrupt-1"), "not hex at all!!");
    const std::string path = PathOf("sample.slsy");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"The saved file " + path +
                                       " could not be loaded: The input is not a valid hex string as it "
                                       "contains a non-hex character. It was kept as " +
                                       path + ".corrupt-1; loading its backup " + path + ".bak."});
    EXPECT_EQ(log.Messages().size(), 1u);

    // Until the next save, only the backup is left: it is loaded again.
    log.Clear();
    JsonBinary again;
    EXPECT_TRUE(SLComponent::Instance()->TryLoad(again));
    EXPECT_TRUE(again.SameAs(JsonBinary::Filled(1)));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is missing; loading its backup"));

    // A later corrupt file never overwrites the earlier evidence.
    Encoded(4);
    // The suffix .corrupt-1 is already taken, so this file must get the next number.
    Write("sample.slsy", "{}");
    EXPECT_TRUE(SLComponent::Instance()->TryLoad(again));
    EXPECT_EQ(Read("sample.slsy.corrupt-1"), "not hex at all!!");
    EXPECT_EQ(Read("sample.slsy.corrupt-2"), "{}");
}

TEST_F(BackupTest, WhenTheBackupIsUnreadableTooTheDefaultsAreUsed) {
    Encoded(1);
    Encoded(2);
    // "00" has an even length and valid digits, so it has to be rejected after the hex check,
    // while the "0" in the backup already fails on its length.
    Write("sample.slsy", "00");
    Write("sample.slsy.bak", "0");
    JsonBinary loaded = JsonBinary::Filled(5);
    EXPECT_FALSE(SLComponent::Instance()->TryLoad(loaded));
    EXPECT_TRUE(loaded.SameAs(JsonBinary()));
    EXPECT_EQ(Read("sample.slsy.corrupt-1"), "00");
    EXPECT_EQ(Read("sample.slsy.bak.corrupt-1"), "0");
    EXPECT_FALSE(Exists("sample.slsy"));
    EXPECT_FALSE(Exists("sample.slsy.bak"));
}

// Files larger than `bytes` cannot be written while it lives (as on a full disk, and also for root,
// whom permissions do not stop): writes fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, because its default action ends the
    // process. Only the soft limit changes, so the destructor can raise it again without special
    // rights.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse: the limit goes first, so there is no moment with a low
    // limit and the old handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(BackupTest, AFailedSaveLeavesTheBackupAFileOfItsOwnAndNoTemporaryFile) {
    Encoded(1);
    std::string second = Encoded(2);
    {
        // Eight bytes are far fewer than the encoded record needs, so the write cannot complete.
        // The block ends the limit before the later save, which has to succeed.
        FileSizeLimit full(8);
        JsonBinary third = JsonBinary::Filled(3);
        EXPECT_FALSE(SLComponent::Instance()->TrySave(third));
    }
    EXPECT_EQ(Read("sample.slsy"), second) << "a failed save keeps the saved file";
    // Two hard links to one file share an inode number, and writing through one would change the
    // other. Different numbers prove that the backup has its own content.
    auto inode = [this](const std::string& name) {
        struct stat info {};
        EXPECT_EQ(::stat(PathOf(name).c_str(), &info), 0) << name;
        return info.st_ino;
    };
    EXPECT_NE(inode("sample.slsy.bak"), inode("sample.slsy")) << "the backup is not another name of the file";

    // Drops whatever the failed save logged, so the size check below speaks for the fourth save
    // alone.
    log.Clear();
    std::string fourth = Encoded(4);
    EXPECT_EQ(Read("sample.slsy"), fourth);
    // The failed third save must leave no trace, so the backup is the second file.
    EXPECT_EQ(Read("sample.slsy.bak"), second);
    EXPECT_EQ(log.Size(), 0u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // The order of directory_iterator is unspecified, so the names are sorted before the
    // comparison. A leftover temporary file would show up as an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"sample.slsy", "sample.slsy.bak"}));
}

}  // namespace
