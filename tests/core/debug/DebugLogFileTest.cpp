/*
 * Drives a DebugLogFile through the global Log and compares the exact text of the file with
 * strings built from kHeader and Entry. Init takes in the previous run and leaves the opening text
 * in Waiting; the first message brings that text and itself into the file, and later messages
 * follow as they are logged. When a write fails, the text stays in Waiting until a later write
 * succeeds. A LogCapture beside the log counts what was logged, which shows whether the log file
 * added messages of its own. The fixed clock and the absence of stack traces are what make
 * whole-file comparison possible.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/debug/DebugLogFile.h"
#include "engine/base/Log.h"
#include "engine/base/LogCapture.h"
#include "tests/core/debug/DebugFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::debug_test;

namespace {

// Must agree with kHeader. The fields left unset here appear there as "-", while the product name
// comes from AppIdentity's own default.
AppIdentity TestIdentity() {
    AppIdentity identity;
    identity.companyName = "Test Company";
    identity.version = "1.4.2";
    return identity;
}

const std::string kHeader =
    "Product=magicshop Company=Test Company Installer=- Version=1.4.2 Build=- Engine=- Date=03/07/2025 "
    "14:05:09";

// One entry as the file must hold it, for a message logged without a stack trace.
std::string Entry(const std::string& level, const std::string& text) {
    // The first line break separates the entry from whatever precedes it. Of the two at the end,
    // one closes the text and one closes the stack trace, which is empty here. Entry("Log",
    // "once") is thus a line break, "03/07/2025 14:05:09 Log", a line break, "once" and two line
    // breaks.
    return "\n" + kFixedTimeText + " " + level + "\n" + text + "\n\n";
}

// A log file in a scratch directory, on the fixed clock.
struct LogFileTest : ::testing::Test {
    // The order of the members matters. The path is built from the directory, so the directory
    // comes first, and members are destroyed in reverse, so the log is gone before the console is
    // switched back on and before the directory is removed.
    ScratchDirectory directory;
    QuietLog quiet;
    std::string path = directory.File("Debugger.txt");
    DebugLogFile log{FixedTime};

    DebugLogSettings Settings(bool keepOldVersion = true) {
        DebugLogSettings settings;
        settings.path = path;
        settings.keepOldVersion = keepOldVersion;
        settings.identity = TestIdentity();
        return settings;
    }
};

}  // namespace

// ---- Initialisation -----------------------------------------------------------------------------

TEST_F(LogFileTest, FirstMessageWritesThePreviousRunThenTheHeaderThenTheMessage) {
    WriteFile(path, "old run line 1\nold run line 2\n");
    LogCapture capture;
    ASSERT_TRUE(log.Init(Settings()));
    EXPECT_EQ(log.OldVersion(), "old run line 1\nold run line 2\n");
    // Nothing is written before the first message: the opening text waits for it.
    EXPECT_EQ(ReadFile(path), "old run line 1\nold run line 2\n");
    // The old text stands between two added line breaks, so its own final line break plus the
    // added one leave an empty line before the header.
    EXPECT_EQ(log.Waiting(), "\nold run line 1\nold run line 2\n\n" + kHeader);

    Log::Info("Shop opened");
    EXPECT_EQ(ReadFile(path), "\nold run line 1\nold run line 2\n\n" + kHeader + Entry("Log", "Shop opened"));
    EXPECT_EQ(log.Waiting(), "");
    EXPECT_EQ(capture.Size(), 1u);  // the log file itself logged nothing
}

// Three ways to end up with no old text: nothing to read though keeping is on, a file that is
// ignored, and neither. In the second case the first write replaces "old run" instead of adding to
// it.
TEST_F(LogFileTest, WithoutAPreviousFileOrWithoutKeepingItTheLogStartsWithTheHeader) {
    struct Case {
        bool previousFile;
        bool keepOldVersion;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "previous file " << c.previousFile << ", keep " << c.keepOldVersion);
        // Each round leaves a log behind at the same path, which would otherwise be the next
        // round's previous file. A fresh DebugLogFile is needed too, because one object accepts
        // Init once.
        std::filesystem::remove(path);
        if (c.previousFile) WriteFile(path, "old run\n");
        DebugLogFile fresh(FixedTime);
        LogCapture capture;
        ASSERT_TRUE(fresh.Init(Settings(c.keepOldVersion)));
        EXPECT_EQ(fresh.OldVersion(), "");
        Log::Warning("first");
        EXPECT_EQ(ReadFile(path), "\n" + kHeader + Entry("Warning", "first"));
        // A missing file is no failure: only the message itself was logged.
        EXPECT_EQ(capture.Size(), 1u);
    }
}

// A second Init returns false and changes nothing, even with other settings: the path stays the
// first one, no second header appears and the other file is never created.
TEST_F(LogFileTest, InitialisationRunsOnce) {
    ASSERT_TRUE(log.Init(Settings()));
    DebugLogSettings other = Settings();
    other.path = directory.File("Other.txt");
    EXPECT_FALSE(log.Init(other));
    EXPECT_TRUE(log.IsInitialized());
    EXPECT_EQ(log.Path(), path);
    Log::Info("once");
    EXPECT_EQ(ReadFile(path), "\n" + kHeader + Entry("Log", "once"));
    EXPECT_EQ(ReadFile(other.path), "<missing>");
}

// ---- Messages -----------------------------------------------------------------------------------

TEST_F(LogFileTest, EveryMessageOfEveryLevelIsCopiedInOrderAndTheFileHoldsTheWholeLog) {
    ASSERT_TRUE(log.Init(Settings(false)));
    Log::Write(LogLevel::Error, "an error");
    Log::Write(LogLevel::Assert, "an assert");
    Log::Write(LogLevel::Warning, "a warning");
    Log::Write(LogLevel::Log, "a line\nover two lines");
    Log::Write(LogLevel::Exception, "an exception");
    Log::Info("");
    // An empty message still makes a full entry: the time and level line, then an empty text line
    // and the closing line break.
    std::string expected = "\n" + kHeader + Entry("Error", "an error") + Entry("Assert", "an assert") +
                           Entry("Warning", "a warning") + Entry("Log", "a line\nover two lines") +
                           Entry("Exception", "an exception") + Entry("Log", "");
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(log.Waiting(), "");
}

TEST_F(LogFileTest, EntriesCarryTheStackTraceTheLogDelivered) {
    // Switches stack traces back on over the fixture's QuietLog. Entry cannot build the expected
    // text here, as it assumes an empty trace, so the trace is taken from what LogCapture received
    // for the same message.
    QuietLog withTraces(true);
    LogCapture capture;
    ASSERT_TRUE(log.Init(Settings(false)));
    Log::Warning("traced");
    ASSERT_EQ(capture.Size(), 1u);
    std::string trace = capture.Messages()[0].stackTrace;
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(ReadFile(path), "\n" + kHeader + "\n" + kFixedTimeText + " Warning\ntraced\n" + trace + "\n");
}

TEST_F(LogFileTest, TheSeparatorStandsBetweenTimeAndLevel) {
    DebugLogSettings settings = Settings(false);
    settings.space = " - ";
    ASSERT_TRUE(log.Init(settings));
    Log::Error("broken");
    std::string file = ReadFile(path);
    // Looks for the entry instead of comparing the whole file, so this test pins the separator
    // within an entry and says nothing about the header.
    EXPECT_NE(file.find("\n" + kFixedTimeText + " - Error\nbroken\n\n"), std::string::npos) << file;
}

TEST_F(LogFileTest, MessagesFromManyThreadsAtOnceLandWholeAndInEachThreadsOrder) {
    ASSERT_TRUE(log.Init(Settings(false)));
    constexpr int kThreads = 8;
    constexpr int kMessages = 250;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &ready] {
            // Each thread reports in and spins until all eight have, so that their messages
            // overlap instead of one thread finishing before the next has begun.
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            for (int n = 0; n < kMessages; ++n)
                Log::Write(n % 2 == 0 ? LogLevel::Log : LogLevel::Warning,
                           "thread " + std::to_string(t) + " message " + std::to_string(n));
        });
    }
    // The threads are joined before the first assertion that can leave the test, because
    // destroying a joinable std::thread terminates the process.
    for (std::thread& thread : threads) thread.join();

    std::string text = ReadFile(path);
    std::string prefix = "\n" + kHeader;
    ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0);
    // The rest must be a sequence of whole entries, nothing torn or mixed.
    std::regex entry("\\n" + kFixedTimeText + " (Log|Warning)\\nthread (\\d+) message (\\d+)\\n\\n");
    // The message number expected next from each thread. A missing key starts at 0, which is each
    // thread's first number, so a lost, repeated or reordered message shows up as a mismatch.
    std::map<int, int> next;
    size_t position = prefix.size();
    int entries = 0;
    std::smatch match;
    while (position < text.size()) {
        std::string rest = text.substr(position);
        ASSERT_TRUE(std::regex_search(rest, match, entry, std::regex_constants::match_continuous))
            << "torn entry at " << position << ": " << rest.substr(0, 80);
        int thread = std::stoi(match[2]);
        int message = std::stoi(match[3]);
        EXPECT_EQ(match[1], message % 2 == 0 ? "Log" : "Warning");
        EXPECT_EQ(message, next[thread]) << "thread " << thread;
        next[thread] = message + 1;
        // The match is anchored at the current position, so advancing by its length leaves no gap:
        // stray text between two entries makes the next match fail.
        position += static_cast<size_t>(match.length(0));
        ++entries;
    }
    // 8 threads times 250 messages make 2000 entries.
    EXPECT_EQ(entries, kThreads * kMessages);
}

// ---- Stopping -----------------------------------------------------------------------------------

TEST_F(LogFileTest, AfterStopNoMessageReachesTheBufferOrTheFileAndNothingResumes) {
    ASSERT_TRUE(log.Init(Settings(false)));
    Log::Info("before");
    log.Stop();
    EXPECT_FALSE(log.IsFollowing());
    Log::Info("after");
    // Stop is final for this object: Init is refused afterwards, just as it is while the log runs.
    // Reset is what makes it accept Init again.
    EXPECT_FALSE(log.Init(Settings(false)));
    Log::Info("after a second init");
    EXPECT_EQ(ReadFile(path), "\n" + kHeader + Entry("Log", "before"));
    EXPECT_EQ(log.Waiting(), "");
    log.Stop();  // stopping twice is harmless
}

// Reset allows a second Init, which then reads the first run's file as the old version. The
// expected text starts with two line breaks: one is put before the old text, the other is the one
// the first run's own file began with.
TEST_F(LogFileTest, ResetStartsOverAsANewProcessWould) {
    ASSERT_TRUE(log.Init(Settings(false)));
    Log::Info("first run");
    log.Reset();
    EXPECT_FALSE(log.IsInitialized());
    ASSERT_TRUE(log.Init(Settings(true)));
    Log::Info("second run");
    EXPECT_EQ(ReadFile(path),
              "\n\n" + kHeader + Entry("Log", "first run") + "\n" + kHeader + Entry("Log", "second run"));
}

// There is no expectation on the file's contents. The test passes when no thread crashes or hangs
// while logs come and go under four threads that never pause.
TEST(DebugLogFile, DestroyingTheLogWhileOtherThreadsLogIsSafe) {
    ScratchDirectory directory;
    QuietLog quiet;
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([&stop] {
            while (!stop.load()) Log::Info("busy");
        });
    // Each round gives the log about a millisecond of traffic before destroying it, so destruction
    // is likely to meet messages in flight. Twenty rounds give that overlap many chances.
    for (int round = 0; round < 20; ++round) {
        auto log = std::make_unique<DebugLogFile>(FixedTime);
        DebugLogSettings settings;
        settings.path = directory.File("Debugger.txt");
        settings.keepOldVersion = false;
        ASSERT_TRUE(log->Init(settings));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        log.reset();
    }
    // The threads hold a reference to stop, so they must be told to end and be joined before it
    // goes out of scope.
    stop.store(true);
    for (std::thread& thread : loggers) thread.join();
}

// ---- Failures -----------------------------------------------------------------------------------

TEST_F(LogFileTest, AnUnwritableFileKeepsTheLogInMemoryReportsEachFailureAndCatchesUpLater) {
    std::filesystem::create_directory(path);  // a directory where the file should be
    ASSERT_TRUE(log.Init(Settings(false)));
    LogCapture capture;

    Log::Info("one");
    Log::Info("two");
    const std::string failure = "Could not write \"" + path + "\": Is a directory";
    // Two messages and one warning for each make four. A warning about a failed write is recorded
    // like any message but does not set off another failing write, or the count would run on.
    EXPECT_EQ(capture.Count(LogLevel::Warning, failure), 2);
    EXPECT_EQ(capture.Size(), 4u);
    std::string expected = "\n" + kHeader + Entry("Log", "one") + Entry("Warning", failure) +
                           Entry("Log", "two") + Entry("Warning", failure);
    EXPECT_EQ(log.Waiting(), expected);

    // Once the file can be written, the next message brings it up to date.
    std::filesystem::remove(path);
    // This one write carries the header, the four entries held so far and the new one, in the
    // order they were logged, and raises no further warning: the captured total goes from 4 to 5.
    Log::Info("three");
    EXPECT_EQ(ReadFile(path), expected + Entry("Log", "three"));
    EXPECT_EQ(log.Waiting(), "");
    EXPECT_EQ(capture.Size(), 5u);
}

// Init still succeeds when the old file cannot be read; it carries on with an empty old version,
// as if there had been none.
TEST_F(LogFileTest, AnUnreadablePreviousFileCountsAsNoneWithTheStorageLayersWarning) {
    std::filesystem::create_directory(path);
    LogCapture capture;
    ASSERT_TRUE(log.Init(Settings(true)));
    EXPECT_EQ(log.OldVersion(), "");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Could not read \"" + path + "\""));
    EXPECT_EQ(capture.Size(), 1u);
    // The warning came before the log followed, so the log holds only its header.
    EXPECT_EQ(log.Waiting(), "\n" + kHeader);
}

// ---- Bounds -------------------------------------------------------------------------------------

namespace {

// Counts occurrences that do not overlap, resuming the search after each one found. The part must
// not be empty: the search would then find the same position for ever.
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The start of an entry up to its level. The header's date does not match, since "Date=" and not a
// line break stands before it, so counting this text counts entries alone.
const std::string kEntryStart = "\n" + kFixedTimeText + " ";

}  // namespace

TEST_F(LogFileTest, OnlyTheEndOfThePreviousLogIsKeptFromALineStart) {
    WriteFile(path, "first line\nsecond line\nthird line\n");
    DebugLogSettings settings = Settings();
    // The text is 34 characters long, so the cut falls at offset 14, three characters into "second
    // line". The broken line is dropped, which leaves the 11 characters of "third line" and its
    // line break.
    settings.maxOldVersionLength = 20;  // the last 20 characters begin inside "second line"
    ASSERT_TRUE(log.Init(settings));
    EXPECT_EQ(log.OldVersion(), "third line\n");
    Log::Info("new run");
    EXPECT_EQ(ReadFile(path), "\nthird line\n\n" + kHeader + Entry("Log", "new run"));
}

// Each run keeps the end of the file before it, so without a bound on the old version the file
// would gain one run's length every time.
TEST_F(LogFileTest, TheFileStopsGrowingFromRunToRun) {
    DebugLogSettings settings = Settings();
    settings.maxOldVersionLength = 600;
    size_t longest = 0;
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE(run);
        log.Reset();
        ASSERT_TRUE(log.Init(settings));
        EXPECT_LE(log.OldVersion().size(), settings.maxOldVersionLength);
        for (int n = 0; n < 5; ++n) Log::Info("run " + std::to_string(run) + " message " + std::to_string(n));
        const std::string file = ReadFile(path);
        EXPECT_NE(file.find(Entry("Log", "run " + std::to_string(run) + " message 4")), std::string::npos);
        longest = std::max(longest, file.size());
    }
    // The kept past, a line break, the header and one run of five entries.
    const size_t oneRun = 1 + kHeader.size() + 5 * Entry("Log", "run 29 message 4").size();
    // With the fixture's header of 106 characters and entries of at most 43, one run takes 1 + 106
    // + 5 * 43 = 322, so no file may exceed 600 + 1 + 322 = 923 characters.
    EXPECT_LE(longest, settings.maxOldVersionLength + 1 + oneRun);
}

TEST_F(LogFileTest, ARunWritesEntriesUpToItsBoundThenOneNoteAndNothingMore) {
    DebugLogSettings settings = Settings(false);
    // An entry with this text is 37 characters long, so the bound is 370 and ten entries fill it
    // exactly. The header does not count towards it, or the tenth entry would not fit. The
    // two-digit numbers keep all entries equally long.
    settings.maxRunLength = 10 * Entry("Log", "message 00").size();
    ASSERT_TRUE(log.Init(settings));
    for (int n = 0; n < 100; ++n) Log::Info("message " + std::string(n < 10 ? "0" : "") + std::to_string(n));

    std::string expected = "\n" + kHeader;
    for (int n = 0; n < 10; ++n) expected += Entry("Log", "message 0" + std::to_string(n));
    expected += Entry("Warning", DebugLogFile::FullText);
    EXPECT_EQ(ReadFile(path), expected);
    // Nothing of the left-out messages is held.
    EXPECT_EQ(log.Waiting(), "");
    // A full log still follows the messages; it just writes none of them. The remaining 90 add
    // neither entries nor further notes.
    EXPECT_TRUE(log.IsFollowing());
}

TEST_F(LogFileTest, AFileThatCannotBeWrittenHoldsAtMostTheWaitingBoundAndCountsWhatItLeftOut) {
    std::filesystem::create_directory(path);
    DebugLogSettings settings = Settings(false);
    settings.maxWaitingLength = 2000;
    ASSERT_TRUE(log.Init(settings));
    // The opening text is held on top of the waiting bound, so it is measured before any message
    // arrives.
    const size_t opening = log.Waiting().size();
    LogCapture capture;
    for (int n = 0; n < 500; ++n) {
        Log::Info("message " + std::to_string(n));
        ASSERT_LE(log.Waiting().size(), opening + settings.maxWaitingLength);
    }

    std::filesystem::remove(path);
    Log::Info("written again");
    const std::string file = ReadFile(path);
    EXPECT_EQ(log.Waiting(), "");
    // Every message logged (each failed write added its warning) is in the file or in the count.
    std::smatch count;
    ASSERT_TRUE(std::regex_search(file, count,
                                  std::regex("\\n(\\d+) log messages were left out while the log file "
                                             "could not be written\\n\\n$")))
        << file.substr(file.size() - 200);
    const size_t entries = CountOf(file, kEntryStart) - 1;  // the note is no message
    // The capture began after Init and saw both the messages and the write warnings, so its size
    // is the full number that must be accounted for.
    EXPECT_EQ(entries + std::stoul(count[1]), capture.Size());
    // The earliest message survives, so what is left out once the bound is reached is newer text,
    // not the start of the log.
    EXPECT_NE(file.find(Entry("Log", "message 0")), std::string::npos);

    // Once caught up, messages are written as they come.
    Log::Info("and on");
    EXPECT_EQ(ReadFile(path), file + Entry("Log", "and on"));
}
