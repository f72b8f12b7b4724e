#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/bootstrap/IAdController.h"
#include "game/upgrades/IRewardedAdShower.h"

namespace engine {
class PlatformSdks;
}

namespace magicshop {

class IAdsWrapper;

// The game's side of advertising: the bottom banner once the SDK is initialised (retried after
// load failures, at most availableAdCallAmount requests per run), a rewarded advertisement kept
// loaded while the upgrade shop is open (at most availableAdCallAmount loads per opening), and the
// rewarded show that the shop asks for, whose outcome goes back to the shop's callback.
class AdController : public engine::Component, public IAdController, public IRewardedAdShower {
public:
    AdController() { RequestFrameCalls(0); }

    bool canRewardedCall = true;
    bool isActivePrecacheRewardedCycle = false;
    int bannerCurrentCallAmount = 0;
    int rewardedCurrentCallAmount = 0;
    int availableAdCallAmount = 10;

    // Called by the level start (through IAdController): finds the advertising wrapper and, once
    // the SDK is initialised, subscribes to the SDK's banner and rewarded notifications and
    // requests the banner.
    void Init() override;
    // A shop item was created: keep a rewarded advertisement loaded, with a fresh request budget.
    void OpenShopRewardedView() override;
    // A shop item was destroyed.
    void CloseShopRewardedView() override;
    // Shows the rewarded advertisement unless one is under way; `callback` gets true when the
    // reward was earned, false when the advertisement failed to load or to display, was closed
    // before its end, or was not ready. Every view that pays nothing frees the request and
    // loads the next advertisement, so the next press can show one.
    void TryShowRewarded(std::function<void(bool)> callback) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SubscribeOnEvents();
    void CreateBanner();
    void RewardedPreload();
    void RewardedSuccess();
    void RewardedFailure();
    void Unsubscribe();

    std::shared_ptr<IAdsWrapper> ad;
    std::function<void(bool)> onCurrentRewardedViewed;
    std::shared_ptr<engine::PlatformSdks> sdks_;
    std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace magicshop
