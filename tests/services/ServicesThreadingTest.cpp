#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "AdvertisingFixture.h"

using namespace magicshop;
using services_test::AdvertisingTest;
using services_test::QuickSdks;

namespace {

// Records the threads on which the steps of the start-up ran.
struct ThreadLog {
    void Record(const char* step) {
        std::lock_guard lock(mutex);
        entries.emplace_back(step, std::this_thread::get_id());
    }
    std::vector<std::pair<std::string, std::thread::id>> Entries() {
        std::lock_guard lock(mutex);
        return entries;
    }
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> entries;
};

}  // namespace

// Frame-locked readiness: the announcement and the wrapper's Init run on the platform thread,
// inside the frame that reaches the delay; everything the ad SDK answers runs on the main thread.
TEST_F(AdvertisingTest, ReadinessRunsOnThePlatformThreadAndAdAnswersOnTheMainThread) {
    Build();
    const std::thread::id mainThread = std::this_thread::get_id();
    ThreadLog threads;
    // Subscribed after the wrapper: runs right after its Init.
    FirebaseInitializer::SubscribeOnInitialized([&] {
        threads.Record("announced");
        EXPECT_TRUE(wrapper->Banner() != nullptr);
    });
    wrapper->SubscribeOnInitialized([&] { threads.Record("sdk initialised"); });
    sdks->Ads().Banner.Loaded.Subscribe(
        [&](const std::string&, const engine::AdInfo&) { threads.Record("banner loaded"); });
    controller->Init();
    harness->StepSeconds(3);
    auto entries = threads.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "announced");
    EXPECT_NE(entries[0].second, mainThread);
    EXPECT_EQ(entries[1], std::make_pair(std::string("sdk initialised"), mainThread));
    EXPECT_EQ(entries[2], std::make_pair(std::string("banner loaded"), mainThread));
}

// Free-running readiness, as on a device: the platform thread runs the wrapper's Init while the
// main thread steps frames and the level start subscribes to the wrapper. Repeated with varying
// timings; every run must end in the same state. (Also run under ThreadSanitizer.)
TEST_F(AdvertisingTest, AFreeRunningPlatformThreadRacesTheFrameLoopSafely) {
    for (int run = 0; run < 25; ++run) {
        TearDown();
        SetUp();
        engine::PlatformSdkConfig config = QuickSdks();
        config.readiness.timing = engine::PlatformReadinessCheck::Timing::FreeRunning;
        config.readiness.delaySeconds = 0.0002 * (run % 5);
        Install(config);
        // The advertising wrapper subscribes before the check starts (a zero delay could answer
        // before a later subscriber exists).
        advertisement = Add<Advertisement>("Advertisement", [](Advertisement& a) {
            a.applovinData.applovinKey = "sdk-key";
            a.applovinData.androidBannerID = "banner-unit";
        });
        wrapper = std::dynamic_pointer_cast<AppLovinWrapper>(advertisement->AdsWrapper());
        Add<Analytics>("Analytics");
        controller = Add<AdController>("AdController");
        std::atomic<int> sdkInitialisedOffMain{0};
        const std::thread::id mainThread = std::this_thread::get_id();
        for (int spin = 0; spin < run * 50; ++spin) std::this_thread::yield();
        controller->Init();  // may meet Init on the platform thread
        wrapper->SubscribeOnInitialized(
            [&] { sdkInitialisedOffMain += std::this_thread::get_id() != mainThread; });

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!sdks->Ads().IsBannerOnScreen("banner-unit") && std::chrono::steady_clock::now() < deadline) {
            harness->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ASSERT_TRUE(sdks->Ads().IsBannerOnScreen("banner-unit")) << "run " << run;
        EXPECT_EQ(sdkInitialisedOffMain.load(), 0);
        EXPECT_EQ(controller->bannerCurrentCallAmount, 1);
        EXPECT_EQ(CountLines("ads.log", "initialize"), 1);
        EXPECT_EQ(CountLines("ads.log", "banner create unit=banner-unit position=bottom_center"), 1);
        EXPECT_EQ(CountLines("analytics.log", "firebase event=ads params={banner=\"loaded\"}"), 1);
    }
}

TEST_F(AdvertisingTest, AWrapperDestroyedBeforeReadinessIsNeverInitialised) {
    engine::PlatformSdkConfig config = QuickSdks();
    Build(config);
    const engine::EventToken probe = FirebaseInitializer::SubscribeOnInitialized([] {});
    FirebaseInitializer::UnsubscribeOnInitialized(probe);
    // Drop every owner of the wrapper: the registry and the component's object.
    harness->GetScene().DestroyImmediate(&advertisement->GetGameObject());
    std::weak_ptr<AppLovinWrapper> watch = wrapper;
    wrapper.reset();
    MC::RemoveInstance();
    ASSERT_TRUE(watch.expired());
    harness->StepSeconds(3);
    EXPECT_TRUE(FirebaseInitializer::IsFixDependencies());
    EXPECT_TRUE(Lines("ads.log").empty());
}

// The same seed gives the same run, to the millisecond, in every SDK log.
TEST_F(AdvertisingTest, ASeededRunRepeatsExactly) {
    auto run = [&](std::uint64_t seed) {
        TearDown();
        SetUp();
        engine::PlatformSdkConfig config = QuickSdks();
        config.ads.fillRate = 0.5;
        sdks = std::make_shared<engine::PlatformSdks>(seed, config);
        engine::SdkDispatchSystem::Install(harness->GetScene(), sdks);
        Add<Analytics>("Analytics");
        advertisement = Add<Advertisement>("Advertisement", [](Advertisement& a) {
            a.applovinData.applovinKey = "sdk-key";
            a.applovinData.androidBannerID = "banner-unit";
            a.applovinData.androidRewardedID = "rewarded-unit";
            a.refreshRate = true;
        });
        controller = Add<AdController>("AdController");
        controller->Init();
        harness->StepSeconds(5);
        controller->OpenShopRewardedView();
        harness->StepSeconds(120);
        return std::make_pair(StampedLines("ads.log"), StampedLines("analytics.log"));
    };
    auto first = run(21);
    EXPECT_EQ(first, run(21));
    EXPECT_NE(first.first, run(22).first);
    EXPECT_GT(first.first.size(), 20u);
}
