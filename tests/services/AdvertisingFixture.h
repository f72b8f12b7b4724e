#pragma once
#include "ServicesFixture.h"
#include "services/ads/AdController.h"
#include "services/ads/Advertisement.h"
#include "services/ads/AppLovinWrapper.h"
#include "services/analytics/Analytics.h"

namespace services_test {

// The services part of the shop's scene: analytics, advertising with its editor data, and the
// ad controller, whose Init the test calls as the level start does.
class AdvertisingTest : public ServicesTest {
protected:
    void Build(engine::PlatformSdkConfig config = QuickSdks(),
               const std::function<void(magicshop::Advertisement&)>& configure = {}) {
        Install(std::move(config));
        Add<magicshop::Analytics>("Analytics");
        advertisement = Add<magicshop::Advertisement>("Advertisement", [&](magicshop::Advertisement& a) {
            a.applovinData.applovinKey = "sdk-key";
            a.applovinData.androidBannerID = "banner-unit";
            a.applovinData.androidInterstitialID = "interstitial-unit";
            a.applovinData.androidRewardedID = "rewarded-unit";
            a.applovinData.iOSBannerID = "ios-banner-unit";
            if (configure) configure(a);
        });
        controller = Add<magicshop::AdController>("AdController");
        wrapper = std::dynamic_pointer_cast<magicshop::AppLovinWrapper>(advertisement->AdsWrapper());
    }
    // Builds, starts the level and runs until the SDK is initialised (t = 1.5) and the
    // controller's first banner has loaded (or failed to) at t = 2.75.
    void BuildAndInitialise(engine::PlatformSdkConfig config = QuickSdks(),
                            const std::function<void(magicshop::Advertisement&)>& configure = {}) {
        Build(std::move(config), configure);
        controller->Init();
        harness->StepSeconds(1.5);
        ASSERT_TRUE(magicshop::AppLovinWrapper::IsInitializedInternal);
        harness->StepSeconds(1.25);
    }

    // The "ads" events the Firebase back-end sent, as "placement=word".
    std::vector<std::string> AdsEvents() const {
        std::vector<std::string> events;
        const std::string prefix = "firebase event=ads params={";
        for (const auto& line : Lines("analytics.log")) {
            if (line.rfind(prefix, 0) != 0) continue;
            std::string body = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            body.erase(std::remove(body.begin(), body.end(), '"'), body.end());
            events.push_back(body);
        }
        return events;
    }
    std::string CrashKey(const std::string& key) const {
        std::string value;
        sdks->CrashReporter().TryGetCustomKey(key, value);
        return value;
    }

    magicshop::Advertisement* advertisement = nullptr;
    magicshop::AdController* controller = nullptr;
    std::shared_ptr<magicshop::AppLovinWrapper> wrapper;
};

}  // namespace services_test
