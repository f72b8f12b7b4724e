#include <gtest/gtest.h>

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
    EXPECT_EQ(capture.Size(), static_cast<size_t>(kThreads * kEach));
    for (const auto& m : capture.Messages()) ASSERT_EQ(m.text[0], 't');
}

TEST(Log, FormatMessageFillsNumberedPlaceholders) {
    EXPECT_EQ(FormatMessage("{0} has no interface {1}.", {"Coin", "IPooledObject"}),
              "Coin has no interface IPooledObject.");
    EXPECT_EQ(FormatMessage("{1}{0}{1}", {"a", "b"}), "bab");
    EXPECT_EQ(FormatMessage("{2} {x} {", {"a"}), "{2} {x} {");
}
