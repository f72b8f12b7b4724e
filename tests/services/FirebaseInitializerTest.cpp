/*
 * Follows the Firebase readiness check from request to outcome. InitFirebase starts an
 * asynchronous check that later frames complete; success switches collection on, sets the ready
 * flag and calls the subscribed handlers, while failure logs the status and leaves the way open
 * for another try. The state is static, so subscribers and callers share one check.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ServicesFixture.h"

using namespace magicshop;
using engine::LogLevel;
using services_test::ServicesTest;

TEST_F(ServicesTest, ReadinessEnablesCollectionAndAnnouncesOnThePlatformThreadOnce) {
    Install();
    std::vector<std::thread::id> announcedOn;
    std::vector<bool> fixedWhenAnnounced;
    FirebaseInitializer::SubscribeOnInitialized([&] {
        // Runs on a platform thread, not the test's, so a handler can't assume the main thread.
        // The flag is recorded here because code reacting to the announcement must already see it
        // as ready.
        announcedOn.push_back(std::this_thread::get_id());
        fixedWhenAnnounced.push_back(FirebaseInitializer::IsFixDependencies());
    });
    FirebaseInitializer::InitFirebase();
    FirebaseInitializer::InitFirebase();  // one under way: nothing more
    EXPECT_TRUE(FirebaseInitializer::RequestMade());
    harness->Step();
    // At 0.25 s the 0.5 s check is still open.
    EXPECT_FALSE(FirebaseInitializer::IsFixDependencies());
    harness->Step();  // t = 0.5
    ASSERT_EQ(announcedOn.size(), 1u);
    EXPECT_NE(announcedOn[0], std::this_thread::get_id());
    EXPECT_TRUE(fixedWhenAnnounced[0]);
    EXPECT_TRUE(FirebaseInitializer::IsFixDependencies());
    // RequestMade means a check is under way, not that one was ever made; it drops back once the
    // check ends.
    EXPECT_FALSE(FirebaseInitializer::RequestMade());
    EXPECT_EQ(harness->GetLog().Count(LogLevel::Log, "Init Firebase"), 1);

    FirebaseInitializer::InitFirebase();  // resolved already: nothing
    harness->StepSeconds(2);
    EXPECT_EQ(announcedOn.size(), 1u);
    EXPECT_EQ(Lines("platform.log").size(), 2u);
    EXPECT_EQ(Lines("analytics.log"), (std::vector<std::string>{"firebase collection_enabled=true"}));
}

TEST_F(ServicesTest, AFailedCheckLogsTheStatusAndMayBeTriedAgain) {
    engine::PlatformSdkConfig config = services_test::QuickSdks();
    config.readiness.result = engine::DependencyStatus::UnavailableUpdateRequired;
    Install(config);
    int announced = 0;
    FirebaseInitializer::SubscribeOnInitialized([&] { ++announced; });
    FirebaseInitializer::InitFirebase();
    harness->StepSeconds(1);
    EXPECT_EQ(harness->GetLog().Count(
                  LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableUpdateRequired"),
              1);
    EXPECT_FALSE(FirebaseInitializer::IsFixDependencies());
    EXPECT_FALSE(FirebaseInitializer::RequestMade());
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(harness->GetLog().Contains(LogLevel::Log, "Init Firebase"));

    FirebaseInitializer::InitFirebase();
    harness->StepSeconds(1);
    // The failed check cleared RequestMade, so the second call sent a new request; after a success
    // it would do nothing.
    EXPECT_EQ(CountLines("platform.log", "check_dependencies timing=frame_locked delay=0.500"), 2);
    EXPECT_TRUE(Lines("analytics.log").empty());  // collection was never switched
}

TEST_F(ServicesTest, AnUnsubscribedHandlerIsNotAnnounced) {
    Install();
    int announced = 0;
    auto token = FirebaseInitializer::SubscribeOnInitialized([&] { ++announced; });
    FirebaseInitializer::UnsubscribeOnInitialized(token);
    FirebaseInitializer::InitFirebase();
    harness->StepSeconds(1);
    EXPECT_TRUE(FirebaseInitializer::IsFixDependencies());
    EXPECT_EQ(announced, 0);
}
