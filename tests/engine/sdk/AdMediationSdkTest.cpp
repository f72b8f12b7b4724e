/*
 * Runs the simulated ad SDK on the harness clock and checks what it reports, in which order and at
 * which step. A test installs a configuration, attaches a Recorder, sets the key, initialises, and
 * steps past the start delay before asking for ads. Results then arrive as notifications during
 * later steps, where the Recorder turns them into strings, while ads.log keeps the SDK's own
 * account. A frame is 0.25 s, so the frame counts in the tests follow from the configured delays.
 * Tests that need several installations rebuild the fixture between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "SdkFixture.h"

using namespace engine;
using sdk_test::SdkTest;

namespace {

// The delays are whole numbers of 0.25 s frames: 2 frames to initialise, 4 to load, 8 for an
// interstitial and 12 for a rewarded ad. Changing one of them moves the frame counts used
// throughout the tests. The default fill rate of 1 makes loads succeed once the SDK is
// initialised.
PlatformSdkConfig Ads(double fillRate = 1.0) {
    PlatformSdkConfig config;
    config.ads.initDelaySeconds = 0.5;
    config.ads.loadDelaySeconds = 1.0;
    config.ads.fillRate = fillRate;
    config.ads.interstitialSeconds = 2.0;
    config.ads.rewardedSeconds = 3.0;
    return config;
}

// Records the notifications of one SDK in arrival order.
struct Recorder {
    // The handlers capture this, so the recorder has to stay in place, neither copied nor moved,
    // for as long as the SDK can raise notifications. It is created before InitializeSdk so that
    // the first answer is caught.
    explicit Recorder(AdMediationSdk& sdk) {
        sdk.SdkInitialized.Subscribe([this](const SdkConfiguration& c) {
            Add(c.isSuccessfullyInitialized ? "initialized" : "init-failed");
        });
        sdk.Banner.Loaded.Subscribe(
            [this](const std::string& u, const AdInfo&) { Add("banner loaded " + u); });
        // Banner failures are recorded with their message and full-screen failures with their
        // code, so the expected strings of the two differ in form.
        sdk.Banner.LoadFailed.Subscribe([this](const std::string& u, const AdErrorInfo& e) {
            Add("banner failed " + u + " " + e.message);
        });
        sdk.Banner.Clicked.Subscribe(
            [this](const std::string& u, const AdInfo&) { Add("banner clicked " + u); });
        sdk.Banner.Collapsed.Subscribe(
            [this](const std::string& u, const AdInfo&) { Add("banner collapsed " + u); });
        // The cast gives both list elements the same pointer type, which the braced list needs for
        // auto to be deduced. The reward notification exists on the rewarded side only and is
        // subscribed separately below.
        for (auto* n :
             {&sdk.Interstitial, static_cast<AdMediationSdk::FullscreenNotifications*>(&sdk.Rewarded)}) {
            // Found by comparing addresses, and captured by value below because this local is gone
            // by the time a handler runs.
            std::string kind = n == &sdk.Interstitial ? "interstitial" : "rewarded";
            n->Loaded.Subscribe(
                [this, kind](const std::string& u, const AdInfo&) { Add(kind + " loaded " + u); });
            n->LoadFailed.Subscribe([this, kind](const std::string& u, const AdErrorInfo& e) {
                Add(kind + " failed " + u + " " + std::to_string(e.code));
            });
            n->DisplayFailed.Subscribe(
                [this, kind](const std::string& u, const AdErrorInfo& e, const AdInfo&) {
                    Add(kind + " display-failed " + u + " " + std::to_string(e.code));
                });
            n->Displayed.Subscribe(
                [this, kind](const std::string& u, const AdInfo&) { Add(kind + " displayed " + u); });
            n->Hidden.Subscribe(
                [this, kind](const std::string& u, const AdInfo&) { Add(kind + " hidden " + u); });
        }
        sdk.Rewarded.ReceivedReward.Subscribe([this](const std::string& u, const AdReward& r, const AdInfo&) {
            Add("rewarded reward " + u + " " + std::to_string(r.amount));
        });
    }
    // The thread is checked on arrival, since the stored strings could not show later where they
    // came from. The flag is only ever set, so one stray notification is enough to keep it true.
    void Add(std::string text) {
        if (std::this_thread::get_id() != mainThread) offMainThread = true;
        events.push_back(std::move(text));
    }
    std::vector<std::string> events;
    // Taken from the thread that builds the recorder. Member initialisers run before the
    // constructor's body, so this is set before the first handler is subscribed.
    std::thread::id mainThread = std::this_thread::get_id();
    bool offMainThread = false;
};

}  // namespace

TEST_F(SdkTest, InitialisationNeedsAKeyAndAnswersAfterTheDelay) {
    struct Case {
        std::string key;
        bool succeeds;
        const char* expected;
        const char* line;
    };
    const Case cases[] = {
        {"key-1", true, "initialized", "initialized success=true"},
        {"", true, "init-failed", "initialized success=false reason=no_sdk_key"},
        {"key-1", false, "init-failed", "initialized success=false reason=configured_failure"},
    };
    for (const Case& c : cases) {
        // Every case starts from a rebuilt fixture, the first one included, so neither the clock
        // nor the log carries anything over from the case before.
        TearDown();
        SetUp();
        PlatformSdkConfig config = Ads();
        config.ads.initSucceeds = c.succeeds;
        AdMediationSdk& sdk = Install(config).Ads();
        Recorder recorder(sdk);
        sdk.SetSdkKey(c.key);
        sdk.InitializeSdk();
        // With a delay of 0.5 s the first step must stay silent and the second must bring the
        // answer. Failures keep to the same delay as successes.
        harness->Step();  // t = 0.25
        EXPECT_TRUE(recorder.events.empty());
        harness->Step();  // t = 0.5
        EXPECT_EQ(recorder.events, (std::vector<std::string>{c.expected})) << c.line;
        // Both conditions are needed: the configuration must allow success and the key must not be
        // empty.
        EXPECT_EQ(sdk.IsInitialized(), c.succeeds && !c.key.empty());
        EXPECT_EQ(Lines("ads.log").back(), c.line);
    }
}

TEST_F(SdkTest, BannerLoadsAndIsOnScreenOnlyOnceShownAndLoaded) {
    AdMediationSdk& sdk = Install(Ads()).Ads();
    Recorder recorder(sdk);
    sdk.SetSdkKey("k");
    sdk.InitializeSdk();
    harness->StepFrames(2);
    sdk.CreateBanner("B", BannerPosition::BottomCenter);
    // Showing a banner that is still loading only notes the wish, logged as on_screen=once_loaded.
    // The load started by CreateBanner takes 4 frames, after which the banner appears without
    // another call.
    sdk.ShowBanner("B");
    EXPECT_FALSE(sdk.IsBannerOnScreen("B"));
    harness->StepFrames(4);
    EXPECT_TRUE(sdk.IsBannerOnScreen("B"));
    sdk.HideBanner("B");
    EXPECT_FALSE(sdk.IsBannerOnScreen("B"));
    sdk.DestroyBanner("B");
    // A second destroy is harmless: it adds a log line ending in "(none)" and raises no
    // notification.
    sdk.DestroyBanner("B");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"initialized", "banner loaded B"}));
    EXPECT_EQ(Lines("ads.log"), (std::vector<std::string>{
                                    "set_sdk_key key=\"k\"",
                                    "initialize",
                                    "initialized success=true",
                                    "banner create unit=B position=bottom_center",
                                    "banner show unit=B on_screen=once_loaded",
                                    "banner loaded unit=B on_screen=true",
                                    "banner hide unit=B",
                                    "banner destroy unit=B",
                                    "banner destroy unit=B (none)",
                                }));
}

TEST_F(SdkTest, ADestroyedOrRecreatedBannerNeverReportsItsOldLoad) {
    AdMediationSdk& sdk = Install(Ads()).Ads();
    Recorder recorder(sdk);
    sdk.SetSdkKey("k");
    sdk.InitializeSdk();
    harness->StepFrames(2);
    sdk.CreateBanner("B", BannerPosition::BottomCenter);
    harness->StepFrames(2);
    sdk.DestroyBanner("B");
    // The new banner has the same unit name, so the name alone cannot tell the two loads apart.
    // The first load started at 0.5 s and was due at 1.5 s; this one starts at 1.0 s and is due at
    // 2.0 s.
    sdk.CreateBanner("B", BannerPosition::TopLeft);
    harness->StepFrames(2);  // the first banner's load was due here
    // The one event is "initialized". A second one here would be the destroyed banner's load
    // reported for its successor.
    EXPECT_EQ(recorder.events.size(), 1u);
    harness->StepFrames(2);
    EXPECT_EQ(recorder.events.back(), "banner loaded B");
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(SdkTest, RequestsBeforeInitialisationFail) {
    AdMediationSdk& sdk = Install(Ads()).Ads();
    Recorder recorder(sdk);
    sdk.CreateBanner("B", BannerPosition::BottomCenter);
    sdk.LoadInterstitial("I");
    sdk.LoadRewardedAd("R");
    EXPECT_TRUE(recorder.events.empty());  // never inside the call
    // One step is enough, as these failures do not wait for the 1 s load delay. They arrive in the
    // order of the calls.
    harness->Step();
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"banner failed B The SDK is not initialised",
                                        "interstitial failed I -1", "rewarded failed R -1"}));
}

TEST_F(SdkTest, FullscreenAdsShowOnceWhenReadyAndRewardAtTheEnd) {
    AdMediationSdk& sdk = Install(Ads()).Ads();
    Recorder recorder(sdk);
    sdk.SetSdkKey("k");
    sdk.InitializeSdk();
    harness->StepFrames(2);
    // Drops "initialized", so the list compared at the end holds ad events only. The clock stands
    // at 0.5 s.
    recorder.events.clear();

    sdk.ShowRewardedAd("R");  // nothing loaded
    sdk.LoadRewardedAd("R");
    sdk.LoadRewardedAd("R");  // ignored while loading
    harness->StepFrames(4);   // t = 1.5
    EXPECT_TRUE(sdk.IsRewardedAdReady("R"));
    sdk.ShowRewardedAd("R");
    // The loaded ad is used up by the show call itself, before "displayed" is reported, so it
    // cannot be shown twice.
    EXPECT_FALSE(sdk.IsRewardedAdReady("R"));
    harness->Step();
    EXPECT_TRUE(sdk.IsFullscreenAdShowing());
    sdk.LoadInterstitial("I");
    harness->StepFrames(4);
    // The interstitial was requested at 1.75 s and is ready at 2.75 s, while the rewarded ad runs
    // from 1.5 s to 4.5 s. The refusal is reported as a display failure with code -3, where
    // showing with nothing loaded gave -2.
    sdk.ShowInterstitial("I");  // another ad is on screen
    harness->StepFrames(8);     // t = 4.75: the rewarded ad ended at 4.5
    EXPECT_FALSE(sdk.IsFullscreenAdShowing());
    sdk.ShowInterstitial("I");  // the show refused while another ad was on screen kept it
    // The interstitial lasts 8 frames, from 4.75 s to 6.75 s; the ninth is a margin. In the events
    // below the reward comes before "hidden", an order that code granting rewards may lean on.
    harness->StepFrames(9);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{
                                   "rewarded display-failed R -2",
                                   "rewarded loaded R",
                                   "rewarded displayed R",
                                   "interstitial loaded I",
                                   "interstitial display-failed I -3",
                                   "rewarded reward R 1",
                                   "rewarded hidden R",
                                   "interstitial displayed I",
                                   "interstitial hidden I",
                               }));
    EXPECT_FALSE(recorder.offMainThread);
}

TEST_F(SdkTest, RatesDecideFillDisplayAndCompletion) {
    PlatformSdkConfig config = Ads(0.0);
    config.ads.noFillMessage = "";
    AdMediationSdk& empty = Install(config).Ads();
    Recorder recorder(empty);
    empty.SetSdkKey("k");
    empty.InitializeSdk();
    harness->StepFrames(2);
    for (int i = 0; i < 20; ++i) empty.CreateBanner("B" + std::to_string(i), BannerPosition::BottomCenter);
    harness->StepFrames(4);
    int failed = 0;
    // rfind with position 0 tests for a prefix. It is evaluated first, so back() is only called on
    // text known not to be empty, and each match adds 1 to the count.
    for (const auto& e : recorder.events) failed += e.rfind("banner failed B", 0) == 0 && e.back() == ' ';
    EXPECT_EQ(failed, 20);  // fill rate 0: every load fails, with the configured (empty) message

    TearDown();
    SetUp();
    config = Ads(1.0);
    // Loading still succeeds at fill rate 1, so the failure comes from the show call, with a code
    // of its own, -4.
    config.ads.displayFailureRate = 1.0;
    AdMediationSdk& failing = Install(config).Ads();
    Recorder second(failing);
    failing.SetSdkKey("k");
    failing.InitializeSdk();
    harness->StepFrames(2);
    failing.LoadInterstitial("I");
    harness->StepFrames(4);
    failing.ShowInterstitial("I");
    harness->Step();
    EXPECT_EQ(second.events.back(), "interstitial display-failed I -4");

    TearDown();
    SetUp();
    config = Ads(1.0);
    // With a completion rate of 0 the ad is displayed and then hidden, but pays nothing. The 14
    // frames below are 3.5 s, enough to pass its 3 s length.
    config.ads.rewardedCompletionRate = 0.0;
    AdMediationSdk& skipped = Install(config).Ads();
    Recorder third(skipped);
    skipped.SetSdkKey("k");
    skipped.InitializeSdk();
    harness->StepFrames(2);
    skipped.LoadRewardedAd("R");
    harness->StepFrames(4);
    skipped.ShowRewardedAd("R");
    harness->StepFrames(14);
    EXPECT_EQ(third.events.back(), "rewarded hidden R");
    EXPECT_EQ(std::count(third.events.begin(), third.events.end(), "rewarded reward R 1"), 0);
    EXPECT_EQ(Lines("ads.log").back(), "rewarded hidden unit=R watched_to_end=false");
}

TEST_F(SdkTest, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
    // Builds a fresh fixture for each run, so the seed is the only input that differs between
    // runs. The result is the log with its time stamps, which makes the comparison cover when
    // things happened as well as what happened.
    auto run = [&](std::uint64_t seed) {
        TearDown();
        SetUp();
        AdMediationSdk& sdk = Install(Ads(0.5), seed).Ads();
        sdk.SetSdkKey("k");
        sdk.InitializeSdk();
        harness->StepFrames(2);
        // Each request uses a unit name of its own, so none is ignored because the same unit is
        // still loading. Up to 4 loads are under way at a time, which also puts their order to the
        // test.
        for (int i = 0; i < 40; ++i) {
            sdk.LoadInterstitial("I" + std::to_string(i));
            harness->Step();
        }
        // The last request needs up to 4 frames to finish; 8 leave room to spare.
        harness->StepFrames(8);
        return StampedLines("ads.log");
    };
    auto first = run(11);
    EXPECT_EQ(first, run(11));
    EXPECT_NE(first, run(12));
    int filled = 0;
    for (const auto& line : first) filled += line.find(" interstitial loaded ") != std::string::npos;
    // At a fill rate of 0.5 about 20 of the 40 loads should succeed. The wide bounds only rule out
    // a rate that is ignored or taken as nearly 0 or 1, and the fixed seed keeps the count the
    // same from run to run.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

TEST_F(SdkTest, ABannerClickExpandsItForTheExpandedTime) {
    PlatformSdkConfig config = Ads();
    config.ads.bannerClickRate = 1.0;
    config.ads.bannerClickDelaySeconds = 2.0;
    config.ads.bannerExpandedSeconds = 1.0;
    AdMediationSdk& sdk = Install(config).Ads();
    Recorder recorder(sdk);
    sdk.SetSdkKey("k");
    sdk.InitializeSdk();
    harness->StepFrames(2);
    sdk.CreateBanner("B", BannerPosition::BottomCenter);
    harness->StepFrames(4);  // loaded, not shown: no click yet
    sdk.ClickBanner("B");    // not on screen: ignored
    sdk.ShowBanner("B");
    // The click delay counts from the moment the banner is on screen, not from its load or
    // creation: shown at 1.5 s, it is clicked at 3.5 s.
    harness->StepFrames(8);  // the simulated user clicks 2 s after it is on screen
    EXPECT_EQ(recorder.events.back(), "banner clicked B");
    sdk.ClickBanner("B");  // already expanded: ignored
    // The expansion lasts 1 s, so the banner collapses within these 4 frames, at 4.5 s. The
    // ignored click must neither add an event nor prolong the expansion.
    harness->StepFrames(4);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"initialized", "banner loaded B", "banner clicked B",
                                                         "banner collapsed B"}));
    const auto lines = Lines("ads.log");
    // Both refused clicks log the same reason, so an expanded banner counts as not being on
    // screen.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "banner click unit=B ignored reason=not_on_screen"), 2);
}

// A full-screen ad closed by its viewer: before its countdown ends it pays nothing; with the
// viewer closing ads it stays up after the countdown until closed, and then pays. In both modes an
// ad closed early is hidden once, the timed end that follows changes nothing.
TEST_F(SdkTest, AViewerWhoClosesARewardedAdEarlyGetsNoReward) {
    struct Case {
        const char* what;
        bool viewerCloses;
        int framesBeforeClose;  // 0.25 s each; the ad lasts 3 s
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"closed early by its viewer", true, 4, {"rewarded displayed R", "rewarded hidden R"}},
        {"closed after the countdown", true, 14,
         {"rewarded displayed R", "rewarded reward R 1", "rewarded hidden R"}},
        {"closed early, timed mode", false, 4, {"rewarded displayed R", "rewarded hidden R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PlatformSdkConfig config = Ads();
        config.ads.viewerClosesFullscreen = c.viewerCloses;
        AdMediationSdk& sdk = Install(config).Ads();
        Recorder recorder(sdk);
        sdk.SetSdkKey("k");
        sdk.InitializeSdk();
        harness->StepFrames(2);
        sdk.LoadRewardedAd("R");
        harness->StepFrames(4);
        recorder.events.clear();
        sdk.ShowRewardedAd("R");
        harness->StepFrames(c.framesBeforeClose);
        // With viewer closing on, the ad must still be up after 14 frames, or 3.5 s, although its
        // countdown ended at 3 s. The assert comes before view is dereferenced.
        std::optional<AdMediationSdk::FullscreenView> view = sdk.CurrentFullscreenView();
        ASSERT_TRUE(view.has_value()) << "the ad closed by itself";
        EXPECT_TRUE(view->rewarded);
        EXPECT_DOUBLE_EQ(view->seconds, 3.0);
        // After 4 frames 3.0 - 1.0 = 2.0 s are left. After 14 the difference is -0.5, and the view
        // must report 0 rather than a negative time.
        EXPECT_NEAR(view->secondsLeft, std::max(0.0, 3.0 - 0.25 * c.framesBeforeClose), 1e-6);
        sdk.CloseFullscreenAd();
        sdk.CloseFullscreenAd();  // a second press while it closes
        // Closing is only a request: the ad stays up until a later step, so "hidden" is not raised
        // inside the caller's own call.
        EXPECT_TRUE(sdk.IsFullscreenAdShowing()) << "hidden inside the call";
        // 16 frames are 4 s, which carries the ads closed after 1 s well past their original end
        // at 3 s. A leftover timer would add a second "hidden" or a reward and break the
        // comparison below.
        harness->StepFrames(16);
        EXPECT_FALSE(sdk.IsFullscreenAdShowing());
        EXPECT_FALSE(sdk.CurrentFullscreenView().has_value());
        EXPECT_EQ(recorder.events, c.expected);
    }
}
