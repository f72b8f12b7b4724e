/*
 * Checks how log messages reach subscribers: their contents, delivery from many threads and
 * removal of a subscriber during delivery, plus the filling of numbered placeholders. A capture
 * collects messages while it exists, so it is created before the messages it has to count. Console
 * output is switched off around the tests that log from several threads, and back on once those
 * threads are joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/LogCapture.h"

using namespace engine;

TEST(Log, SubscribersGetTextStackTraceAndLevel) {
    LogCapture capture;
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken");
    Log::Write(LogLevel::Exception, "thrown");
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].level, LogLevel::Log);
    EXPECT_EQ(messages[1].level, LogLevel::Warning);
    EXPECT_EQ(messages[2].level, LogLevel::Error);
    EXPECT_EQ(messages[3].level, LogLevel::Exception);
    EXPECT_EQ(messages[1].text, "careful");
    EXPECT_FALSE(messages[0].stackTrace.empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning, "careful"), 1);
}

TEST(Log, ManyThreadsLoggingAtOnceLoseNothing) {
    Log::SetConsoleEnabled(false);
    LogCapture capture;
    constexpr int kThreads = 8, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) Log::Info("t" + std::to_string(t) + " " + std::to_string(i));
        });
    // Subscribing and unsubscribing meanwhile must be safe too.
    for (int i = 0; i < 100; ++i) Log::Unsubscribe(Log::Subscribe([](const LogMessage&) {}));
    for (auto& th : threads) th.join();
    Log::SetConsoleEnabled(true);
    // 8 threads times 500 messages make 4000. The threads are joined first, so no message is still
    // under way when they are counted.
    EXPECT_EQ(capture.Size(), static_cast<size_t>(kThreads * kEach));
    // Each text sent above starts with t, so another first letter would mean a damaged or foreign
    // message.
    for (const auto& m : capture.Messages()) ASSERT_EQ(m.text[0], 't');
}

TEST(Log, CapturesComeAndGoWhileOtherThreadsLog) {
    // Each capture is freed as soon as it is destroyed: a message that still reached it after
    // that would write to freed memory, which the sanitizer build reports.
    Log::SetConsoleEnabled(false);
    std::atomic<bool> stop{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([&stop] {
            while (!stop.load()) Log::Warning("busy");
        });
    std::vector<std::thread> watchers;
    for (int t = 0; t < 3; ++t)
        watchers.emplace_back([] {
            for (int i = 0; i < 300; ++i) {
                auto capture = std::make_unique<LogCapture>();
                // Destroyed while messages are under way: the loggers never pause.
                while (capture->Size() == 0) std::this_thread::yield();
                capture.reset();
            }
        });
    for (std::thread& watcher : watchers) watcher.join();
    // The loggers stop only after the watchers are done: a watcher waits for at least one message
    // per capture and would otherwise loop forever.
    stop = true;
    for (std::thread& logger : loggers) logger.join();
    Log::SetConsoleEnabled(true);
}

TEST(Log, AHandlerMayRemoveItselfAndIsNotCalledAgain) {
    int calls = 0;
    // The handler captures this by reference, because Subscribe returns the id only after the
    // handler has been built.
    LogSubscription id = 0;
    id = Log::Subscribe([&](const LogMessage&) {
        ++calls;
        Log::Unsubscribe(id);
    });
    // Subscribed after the handler that removes itself, so its two messages show that the removal
    // does not make delivery skip the next subscriber.
    LogCapture capture;
    Log::Info("first");
    Log::Info("second");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Size(), 2u);
}

TEST(Log, FormatMessageFillsNumberedPlaceholders) {
    EXPECT_EQ(FormatMessage("{0} has no interface {1}.", {"Coin", "IPooledObject"}),
              "Coin has no interface IPooledObject.");
    EXPECT_EQ(FormatMessage("{1}{0}{1}", {"a", "b"}), "bab");
    // With one argument {2} has no value; like the non-numeric {x} and the unclosed brace it stays
    // in the text unchanged.
    EXPECT_EQ(FormatMessage("{2} {x} {", {"a"}), "{2} {x} {");
}
