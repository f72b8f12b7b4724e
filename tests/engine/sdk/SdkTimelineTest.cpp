/*
 * Tests what the SDK services share: the scheduler, the clock, the log files and the text form of
 * parameters. Posted work waits until a frame reaches its due time and then runs inside that
 * frame's pump, ordered by due time and then by posting. Stepping the harness drives the pump,
 * which also publishes the time that the clock returns. Log lines take their stamp from that
 * clock. One test builds a clock and a log by hand to make the log's directory impossible to
 * create.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "SdkFixture.h"
#include "engine/base/LogCapture.h"
#include "engine/sdk/SdkClock.h"
#include "engine/sdk/SdkLog.h"
#include "engine/sdk/SdkValue.h"
#include "engine/storage/Storage.h"

using namespace engine;
using sdk_test::SdkTest;

TEST_F(SdkTest, WorkRunsInDueOrderThenPostingOrderAndNeverInsideThePost) {
    PlatformSdks& platform = Install();
    std::vector<std::string> order;
    SdkScheduler& scheduler = platform.Scheduler();
    scheduler.PostAfter(1.0, [&] { order.push_back("late"); });
    // Posted after the work due at 1.0 but due before it, and tied with the next one: due time
    // decides first, and posting order breaks the tie.
    scheduler.PostAfter(0.5, [&] { order.push_back("early-1"); });
    scheduler.PostAfter(0.5, [&] {
        order.push_back("early-2");
        // Posted while running and already due: runs in the same pump.
        scheduler.PostAfter(0, [&] { order.push_back("follow-up"); });
    });
    // Even a delay of 0 waits for the pump, so a caller is not re-entered by its own work while it
    // is still posting.
    scheduler.PostAfter(0, [&] { order.push_back("now"); });
    EXPECT_TRUE(order.empty());

    harness->Step();  // t = 0.25
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));
    harness->Step();  // t = 0.5
    EXPECT_EQ(order, (std::vector<std::string>{"now", "early-1", "early-2", "follow-up"}));
    harness->StepFrames(2);
    EXPECT_EQ(order.back(), "late");
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(SdkTest, DelaysAreRealSecondsOfTheSceneClockWhateverTheTimeScale) {
    PlatformSdks& platform = Install();
    // At this scale four frames make only 0.1 seconds of scaled time, so a delay counted that way
    // would still be waiting after the fourth step.
    harness->GetScene().GetTime().timeScale = 0.1f;
    bool ran = false;
    platform.Scheduler().PostAfter(1.0, [&] { ran = true; });
    harness->StepFrames(3);
    EXPECT_FALSE(ran);
    harness->Step();
    EXPECT_TRUE(ran);
}

TEST_F(SdkTest, OtherThreadsReadTheTimeOfTheLastPump) {
    PlatformSdks& platform = Install();
    harness->StepFrames(4);          // t = 1.0, published by the pump
    harness->GetClock().Advance(5);  // the main thread's clock moved on, no pump yet
    double seenElsewhere = -1;
    // The thread is joined at once, so its result can be read without a lock.
    std::thread([&] { seenElsewhere = platform.Clock().Now(); }).join();
    EXPECT_DOUBLE_EQ(seenElsewhere, 1.0);
    EXPECT_DOUBLE_EQ(platform.Clock().Now(), 1.0);  // the frame's time on the main thread
    // A step of zero seconds still pumps, and the clock catches up with the 1 + 5 seconds already
    // passed.
    harness->Step(0);
    EXPECT_DOUBLE_EQ(platform.Clock().Now(), 6.0);
}

TEST_F(SdkTest, PostingFromManyThreadsLosesNothing) {
    PlatformSdks& platform = Install();
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // The posted work may run after its posting thread has ended. It captures only the
            // counter, which belongs to the test and is still alive then.
            for (int i = 0; i < 250; ++i) platform.Scheduler().PostAfter(0, [&] { ++ran; });
        });
    for (auto& thread : threads) thread.join();
    // A single pump runs all 4 x 250 pieces of work; they are not spread over several frames.
    harness->Step();
    EXPECT_EQ(ran.load(), 1000);
}

TEST_F(SdkTest, TheSceneGetsDefaultSdksWithItsSeedWhenTheAppInstalledNone) {
    // The seed has to be set before the first call to Of, which creates the SDKs and takes the
    // seed over from the scene.
    harness->GetScene().GetRandom().Seed(1234);
    LogCapture log;
    auto first = PlatformSdks::Of(harness->GetScene());
    auto second = PlatformSdks::Of(harness->GetScene());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Seed(), 1234u);
    EXPECT_EQ(log.Count(LogLevel::Log, "Platform SDKs: simulated, seed 1234"), 1);

    // A second installation keeps the first.
    auto other = std::make_shared<PlatformSdks>(99);
    // A second installation returns the system that is already there, so a caller has to go on
    // with the SDKs it gets back and not with the ones it passed in.
    EXPECT_EQ(SdkDispatchSystem::Install(harness->GetScene(), other)->Sdks(), first);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "The scene already has platform SDKs; the ones installed first stay"),
        1);
}

TEST(SdkValueText, QuotesEscapesAndFormatsParameters) {
    // Quotes, backslashes, newlines and tabs have short escapes; another control character is
    // written with four hex digits.
    EXPECT_EQ(QuoteForSdkLog("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
    // Text is quoted and numbers are not, so the number 3 and the text "3" stay distinct in a log.
    // A parameter without a value is written as null.
    SdkParameters parameters{
        {"text", std::string("Level_0_Start")}, {"count", std::int64_t{3}}, {"none", {}}};
    EXPECT_EQ(SdkParametersLogText(parameters), "{text=\"Level_0_Start\", count=3, none=null}");
    EXPECT_EQ(SdkParametersLogText({}), "{}");
}

TEST_F(SdkTest, LogLinesCarryTheRealTimeToTheMillisecond) {
    PlatformSdks& platform = Install();
    harness->StepFrames(50);  // t = 12.5
    platform.CrashReporter().SetCustomKey("k", "v");
    // No further step is needed: the line is written at once and carries the time of the last
    // pump.
    EXPECT_EQ(StampedLines("crash_reporter.log"),
              (std::vector<std::string>{"t=12.500 set_custom_key key=k value=\"v\""}));
}

TEST(SdkLog, ADirectoryThatCannotBeMadeIsReportedOnceAndTheLinesAreDropped) {
    std::string scratch = (std::filesystem::temp_directory_path() / "magicshop-sdklog-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    // The data directory's name is taken by a file: nothing can be made under it.
    std::string data = Storage::Combine(scratch, "data");
    ASSERT_TRUE(Storage::WriteAllText(data, "a file"));
    Storage::SetPersistentDataPath(data);
    {
        // The inner block ends the clock and the log before the data path is reset and the scratch
        // directory removed.
        SdkClock clock;
        SdkLog sdkLog("ads.log", clock);
        // The capture starts after the log is constructed, so the warning counted below has to
        // come from Write.
        LogCapture log;
        for (int line = 0; line < 5; ++line) sdkLog.Write("banner create unit=u");
        int warnings = 0;
        // A reverse search from position 0 can match only at the start of the text.
        for (const LogMessage& message : log.Messages())
            if (message.level == LogLevel::Warning && message.text.rfind("Could not", 0) == 0) ++warnings;
        EXPECT_EQ(warnings, 1) << "one warning, not one per line";
    }
    Storage::SetPersistentDataPath("");
    std::filesystem::remove_all(scratch);
}
