/*
 * Tests Storage against the real file system: plain and atomic writes, line handling, moving,
 * copying and deleting, path joining and the choice of the persistent data directory. Each test
 * works in a TempDirectory, and LogCapture objects count the warnings that failures must leave.
 * The atomic write is tested hardest: a forked child rewrites one file until it is killed, and the
 * parent then checks that the file is whole. Temporary files are recognised by the process id in
 * their names. Environment variables and the persistent data path are global to the process, so
 * the test that changes them also restores them.
 */
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "engine/base/LogCapture.h"
#include "tests/engine/storage/TempDirectory.h"

namespace engine {
namespace {

using testing_storage::TempDirectory;
namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class EnvironmentOverride {
  public:
    // Copies the old value before setting the new one, because the pointer from getenv may not
    // survive setenv.
    EnvironmentOverride(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentOverride() {
        // An empty old_ means the variable wasn't set at all, which differs from being set to an
        // empty string, so it is removed again.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Temporary files of atomic writes in `directory` (of one process when `pid` is given).
std::vector<std::string> TemporariesIn(const std::string& directory, pid_t pid = 0) {
    // The dot after the process id keeps one id from matching a longer one: ".tmp.42." isn't found
    // in a name with ".tmp.421.".
    std::string mark = pid == 0 ? ".tmp." : ".tmp." + std::to_string(pid) + ".";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.find(mark) != std::string::npos) names.push_back(name);
    }
    return names;
}

TEST(StorageTest, TextRoundTripsByteForByteAndReplacesOldContent) {
    TempDirectory dir;
    std::string path = dir.File("data.bin");
    // The explicit length keeps the zero byte in the middle from ending the text after "first".
    // The 16 bytes are the 15 spelled out plus the literal's own closing zero.
    const std::string text("first\0second\r\n\xFF", 16);
    // At 24 bytes this is longer than the 16 that follow, so a write that didn't truncate would
    // leave a visible tail.
    ASSERT_TRUE(Storage::WriteAllText(path, "an older, longer content"));
    ASSERT_TRUE(Storage::WriteAllText(path, text));
    std::string read;
    ASSERT_TRUE(Storage::ReadAllText(path, read));
    EXPECT_EQ(read, text);

    ASSERT_TRUE(Storage::AtomicWriteAllText(path, ""));
    // Reading an empty file is a success, and the 16 bytes still in read must be cleared.
    ASSERT_TRUE(Storage::ReadAllText(path, read));
    EXPECT_EQ(read, "");
}

TEST(StorageTest, FailuresLogOneWarningWithThePathAndTheSystemReason) {
    TempDirectory dir;
    fs::create_directory(dir.File("folder"));
    std::string missing = dir.File("missing.txt");
    std::string intoMissingDirectory = dir.File("nowhere/file.txt");
    struct Case {
        std::function<bool()> operation;
        std::string warning;
    };
    // The lambdas capture the locals by reference and run in the loop below, while those are still
    // alive. The warnings name the path the caller passed, so a failed atomic write mentions its
    // target and not its temporary file, and a copy from a missing source is reported as a failed
    // read.
    const Case cases[] = {
        {[&] {
             std::string out = "stale";
             // This is false only if the read fails and also empties out, so the one expectation
             // in the loop covers both.
             return Storage::ReadAllText(missing, out) || !out.empty();
         },
         "Could not read \"" + missing + "\": No such file or directory"},
        {[&] {
             std::string out;
             return Storage::ReadAllText(dir.File("folder"), out);
         },
         "Could not read \"" + dir.File("folder") + "\": Is a directory"},
        {[&] {
             std::vector<std::string> out;
             return Storage::ReadAllLines(missing, out);
         },
         "Could not read \"" + missing + "\": No such file or directory"},
        {[&] { return Storage::WriteAllText(intoMissingDirectory, "x"); },
         "Could not write \"" + intoMissingDirectory + "\": No such file or directory"},
        {[&] { return Storage::AtomicWriteAllText(intoMissingDirectory, "x"); },
         "Could not write \"" + intoMissingDirectory + "\": No such file or directory"},
        {[&] { return Storage::AppendLine(intoMissingDirectory, "x"); },
         "Could not append to \"" + intoMissingDirectory + "\": No such file or directory"},
        {[&] { return Storage::Move(missing, dir.File("b.txt")); },
         "Could not move \"" + missing + "\" to \"" + dir.File("b.txt") + "\": No such file or directory"},
        {[&] { return Storage::CopyFile(missing, dir.File("b.txt")); },
         "Could not read \"" + missing + "\": No such file or directory"},
        {[&] { return Storage::Delete(dir.File("folder")); },
         "Could not delete \"" + dir.File("folder") + "\": Is a directory"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.operation()) << c.warning;
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
        // Texts looks at warnings only; the total size shows that nothing was logged at another
        // level either.
        EXPECT_EQ(log.Size(), 1u);
    }
    // Neither the failed move nor the failed copy may leave a target behind.
    EXPECT_FALSE(Storage::Exists(dir.File("b.txt")));
}

TEST(StorageTest, LinesSplitOnLineEndsAndAFinalLineEndStartsNoLine) {
    TempDirectory dir;
    std::string path = dir.File("lines.txt");
    // A line end closes a line rather than opening a new one, so "\n\n" is two empty lines and not
    // three, while "one" without an end still counts. CR LF is taken off as a whole.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"\n\n", {"", ""}},
        {"a\n\nb\r\n", {"a", "", "b"}},
    };
    for (const auto& [text, lines] : cases) {
        ASSERT_TRUE(Storage::WriteAllText(path, text));
        // The stale entry shows that the output is replaced, not added to.
        std::vector<std::string> read = {"stale"};
        ASSERT_TRUE(Storage::ReadAllLines(path, read));
        EXPECT_EQ(read, lines) << text;
    }

    ASSERT_TRUE(Storage::WriteAllLines(path, {"x", "", "y"}));
    std::string text;
    ASSERT_TRUE(Storage::ReadAllText(path, text));
    // The last line gets a line end too, so reading the file back gives the same three lines.
    EXPECT_EQ(text, "x\n\ny\n");
}

TEST(StorageTest, AppendLineCreatesTheFileAndAddsLinesAtItsEnd) {
    TempDirectory dir;
    std::string path = dir.File("Debugger.txt");
    ASSERT_TRUE(Storage::AppendLine(path, "first"));
    // An empty text still adds a line end, which reads back as an empty line.
    ASSERT_TRUE(Storage::AppendLine(path, ""));
    ASSERT_TRUE(Storage::AppendLine(path, "third"));
    std::vector<std::string> lines;
    ASSERT_TRUE(Storage::ReadAllLines(path, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "third"}));
}

TEST(StorageTest, DeleteMoveAndCopy) {
    TempDirectory dir;
    std::string a = dir.File("a.txt"), b = dir.File("b.txt"), c = dir.File("c.txt");
    ASSERT_TRUE(Storage::WriteAllText(a, "A"));
    ASSERT_TRUE(Storage::WriteAllText(b, "B"));

    ASSERT_TRUE(Storage::Move(a, b));  // replaces b
    EXPECT_FALSE(Storage::Exists(a));
    std::string text;
    ASSERT_TRUE(Storage::ReadAllText(b, text));
    EXPECT_EQ(text, "A");

    ASSERT_TRUE(Storage::CopyFile(b, c));
    ASSERT_TRUE(Storage::ReadAllText(c, text));
    EXPECT_EQ(text, "A");
    EXPECT_TRUE(Storage::Exists(b));

    ASSERT_TRUE(Storage::Delete(c));
    EXPECT_FALSE(Storage::Exists(c));
    // Created only now, so the count below belongs to the second Delete alone.
    LogCapture log;
    EXPECT_TRUE(Storage::Delete(c));  // nothing to delete is no failure
    EXPECT_EQ(log.Size(), 0u);
}

// The rule is that of std::filesystem::path: a separator is added only where one is needed, and an
// absolute second part replaces the first.
TEST(StorageTest, CombineJoinsByThePlatformRule) {
    EXPECT_EQ(Storage::Combine("/data", "vemraconfig.slsy"), "/data/vemraconfig.slsy");
    EXPECT_EQ(Storage::Combine("/data/", "Debugger.txt"), "/data/Debugger.txt");
    EXPECT_EQ(Storage::Combine("", "file"), "file");
    EXPECT_EQ(Storage::Combine("/data", "/elsewhere/file"), "/elsewhere/file");
}

TEST(StorageTest, PersistentDataPathFollowsTheAppThenXdgThenHomeAndIsCreated) {
    TempDirectory dir;
    // Stays in force for the whole test, so the fallback never creates directories in the real
    // home.
    EnvironmentOverride home("HOME", dir.File("home"));
    {
        EnvironmentOverride xdg("XDG_DATA_HOME", dir.File("xdg"));
        // An empty path withdraws the app's own choice and lets the environment decide.
        Storage::SetPersistentDataPath("");
        EXPECT_EQ(Storage::PersistentDataPath(), dir.File("xdg") + "/magicshop");
        EXPECT_TRUE(fs::is_directory(dir.File("xdg/magicshop")));
    }
    {
        // The XDG rules demand an absolute path, so this value is passed over for HOME. The path
        // isn't reset in between, so the result also shows that the environment is consulted again
        // and not remembered from the first block.
        EnvironmentOverride xdg("XDG_DATA_HOME", "relative/is/ignored");
        EXPECT_EQ(Storage::PersistentDataPath(), dir.File("home") + "/.local/share/magicshop");
        EXPECT_TRUE(fs::is_directory(dir.File("home/.local/share/magicshop")));
    }
    Storage::SetPersistentDataPath(dir.File("custom/deeper"));
    EXPECT_EQ(Storage::PersistentDataPath(), dir.File("custom/deeper"));
    EXPECT_TRUE(fs::is_directory(dir.File("custom/deeper")));

    // A directory that cannot be made is reported once, not at every call.
    ASSERT_TRUE(Storage::WriteAllText(dir.File("plain-file"), "x"));
    // The parent is a regular file, so no directory can be made beneath it.
    Storage::SetPersistentDataPath(dir.File("plain-file/data"));
    LogCapture log;
    // The path is returned even though it couldn't be created; callers find out when they use it.
    EXPECT_EQ(Storage::PersistentDataPath(), dir.File("plain-file/data"));
    Storage::PersistentDataPath();
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Could not create \"" + dir.File("plain-file/data") + "\""));
    // Clears the global path for the tests that follow, as this directory is about to vanish.
    Storage::SetPersistentDataPath("");
}

TEST(StorageTest, AtomicWriteKeepsThePermissionsAndLeavesNoTemporaryFile) {
    TempDirectory dir;
    std::string path = dir.File("vemraconfig.slsy");
    ASSERT_TRUE(Storage::WriteAllText(path, "old"));
    ::chmod(path.c_str(), 0640);
    // The rename puts a new file in place of the old one, so the mode 0640 survives only if it is
    // carried over to the temporary file.
    ASSERT_TRUE(Storage::AtomicWriteAllText(path, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_TRUE(TemporariesIn(dir.Path()).empty());

    // The rename over a directory fails: the directory stays and the temporary file is removed.
    std::string folder = dir.File("folder");
    fs::create_directory(folder);
    ASSERT_TRUE(Storage::WriteAllText(folder + "/inside", "kept"));
    LogCapture log;
    EXPECT_FALSE(Storage::AtomicWriteAllText(folder, "text"));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(TemporariesIn(dir.Path()).empty());
}

// Content that shows whether a file is whole: a header naming the version, a body that depends on
// it, and a trailer.
std::string VersionContent(int version) {
    std::string text = "version " + std::to_string(version) + "\n";
    // The body is 4 MiB of one letter, large enough for a kill to land inside a write. The letter
    // follows the version: 1000 % 26 is 12, which gives 'm'. Neighbouring versions differ in every
    // body byte, so a mixture shows.
    text.append(4 << 20, static_cast<char>('a' + version % 26));
    text += "\nend " + std::to_string(version);
    return text;
}

// Each round forks a writer, kills it after a random delay of up to 30 ms and reads the file it
// left. The seed fixes the delays, but the scheduler still decides where a kill lands, so
// interrupted writes are counted.
TEST(StorageTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    TempDirectory dir;
    std::string path = dir.File("save.txt");
    ASSERT_TRUE(Storage::AtomicWriteAllText(path, VersionContent(0)));
    std::mt19937 random(7);
    int interrupted = 0;
    int lastVersion = 0;
    for (int round = 0; round < 40; ++round) {
        // Gives each round versions of its own, from 1000 in the first and 2000 in the second, so
        // the number in the file tells which round wrote it.
        int firstVersion = (round + 1) * 1000;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never returns into the test framework; only the
            // kill stops it.
            for (int version = firstVersion;; ++version)
                Storage::AtomicWriteAllText(path, VersionContent(version));
        }
        ::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
        ::kill(child, SIGKILL);
        // Waiting for the child guarantees that no writer is still active when the file is
        // examined.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Only this child's temporaries count, so one left by an earlier round can't be counted
        // twice.
        if (!TemporariesIn(dir.Path(), child).empty()) ++interrupted;

        std::string text;
        ASSERT_TRUE(Storage::ReadAllText(path, text));
        int version = -1;
        ASSERT_EQ(std::sscanf(text.c_str(), "version %d", &version), 1) << "round " << round;
        // If the kill came before the child's first rename, the file still holds the previous
        // round's version. After 1003 in the first round, the second may find 1003 or anything
        // from 2000 up, but nothing between.
        ASSERT_TRUE(version == lastVersion || version >= firstVersion) << version;
        // Compared inside ASSERT_TRUE because ASSERT_EQ would print both 4 MiB texts on a failure.
        ASSERT_TRUE(text == VersionContent(version))
            << "round " << round << ": version " << version << " is not whole (" << text.size() << " bytes)";
        lastVersion = version;
    }
    // The kills did land in the middle of writes, or the test proved nothing.
    EXPECT_GT(interrupted, 0);

    // The next write clears what the killed writers left behind.
    ASSERT_TRUE(Storage::AtomicWriteAllText(path, "final"));
    // No process id is given, so this covers the leftovers of every round.
    EXPECT_TRUE(TemporariesIn(dir.Path()).empty());
}

}  // namespace
}  // namespace engine
