#include "services/ads/AdController.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/serialization/FieldVisitor.h"
#include "services/ads/IAdsWrapper.h"

namespace magicshop {
namespace {

// Subscribes `handler` to an SDK notification and returns how to undo it.
template <typename... Args, typename F>
std::function<void()> Listen(engine::SdkNotification<Args...>& notification, F handler) {
    engine::EventToken token = notification.Subscribe(std::function<void(Args...)>(std::move(handler)));
    return [&notification, token] { notification.Unsubscribe(token); };
}

}  // namespace

void AdController::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("availableAdCallAmount", availableAdCallAmount);
}

void AdController::Awake() {
    MC::Instance()->Add<AdController>(this, SetMode::None);
    // The level start, in the game layer, finds it by its interface.
    MC::Instance()->Add<IAdController>(this, SetMode::None);
    // The upgrade shop reaches rewarded advertisements through this type.
    MC::Instance()->Add<IRewardedAdShower>(this, SetMode::None);
    // Found while the scene loads: the SDK's notifications later arrive inside a scene system's
    // update, where adding the SDKs' dispatch system is not allowed.
    sdks_ = engine::PlatformSdks::Of(GetScene());
}

void AdController::OnDestroy() {
    Unsubscribe();
}

void AdController::Unsubscribe() {
    for (auto& unsubscribe : unsubscribers_) unsubscribe();
    unsubscribers_.clear();
}

void AdController::Init() {
    if (!MC::Instance()->GetSingleComponent(this, ad)) return;
    Unsubscribe();
    unsubscribers_.push_back([wrapper = std::weak_ptr<IAdsWrapper>(ad),
                              token = ad->SubscribeOnInitialized([this] { SubscribeOnEvents(); })] {
        if (auto w = wrapper.lock()) w->UnsubscribeOnInitialized(token);
    });
    unsubscribers_.push_back([wrapper = std::weak_ptr<IAdsWrapper>(ad),
                              token = ad->SubscribeOnInitialized([this] { CreateBanner(); })] {
        if (auto w = wrapper.lock()) w->UnsubscribeOnInitialized(token);
    });
}

void AdController::SubscribeOnEvents() {
    engine::AdMediationSdk& sdk = sdks_->Ads();
    unsubscribers_.push_back(
        Listen(sdk.Rewarded.LoadFailed,
               [this](const std::string&, const engine::AdErrorInfo&) { RewardedPreload(); }));
    // A view closed before its end pays nothing: the SDK reports only that it was hidden. The
    // reward of a completed view comes just before, and has freed the request already.
    unsubscribers_.push_back(Listen(sdk.Rewarded.Hidden, [this](const std::string&, const engine::AdInfo&) {
        if (!canRewardedCall) RewardedFailure();
    }));
    unsubscribers_.push_back(Listen(
        sdk.Rewarded.Hidden, [this](const std::string&, const engine::AdInfo&) { RewardedPreload(); }));
    unsubscribers_.push_back(
        Listen(sdk.Rewarded.LoadFailed,
               [this](const std::string&, const engine::AdErrorInfo&) { RewardedFailure(); }));
    // The advertisement that failed to display is used up: load the next one.
    unsubscribers_.push_back(Listen(sdk.Rewarded.DisplayFailed,
                                    [this](const std::string&, const engine::AdErrorInfo&, const engine::AdInfo&) {
                                        RewardedFailure();
                                        RewardedPreload();
                                    }));
    unsubscribers_.push_back(Listen(
        sdk.Rewarded.ReceivedReward,
        [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) { RewardedSuccess(); }));
    unsubscribers_.push_back(Listen(
        sdk.Banner.LoadFailed, [this](const std::string&, const engine::AdErrorInfo&) { CreateBanner(); }));
}

void AdController::CreateBanner() {
    if (bannerCurrentCallAmount >= availableAdCallAmount || !ad) return;
    ++bannerCurrentCallAmount;
    ad->CreatBanner(true);
}

void AdController::OpenShopRewardedView() {
    isActivePrecacheRewardedCycle = true;
    rewardedCurrentCallAmount = 0;
    RewardedPreload();
}

void AdController::CloseShopRewardedView() {
    isActivePrecacheRewardedCycle = false;
}

void AdController::RewardedPreload() {
    if (!isActivePrecacheRewardedCycle || rewardedCurrentCallAmount >= availableAdCallAmount || !ad) return;
    ++rewardedCurrentCallAmount;
    ad->CreatRewarded(false);
}

void AdController::TryShowRewarded(std::function<void(bool)> callback) {
    if (!ad) {
        // No advertising in this scene: the request fails at once, so the asker is not left waiting.
        engine::Log::Warning(
            "No advertising wrapper is registered: the rewarded advertisement cannot be shown");
        if (callback) callback(false);
        return;
    }
    if (!canRewardedCall) return;
    onCurrentRewardedViewed = std::move(callback);
    canRewardedCall = false;
    if (ad->ShowRewarded()) return;
    // None was ready: nothing will be shown and no notification will come. The request is freed
    // at once, so that the next press can show one, and a new load starts, with a new budget (a
    // press is a fresh wish to watch, not a retry).
    RewardedFailure();
    rewardedCurrentCallAmount = 0;
    RewardedPreload();
}

void AdController::RewardedSuccess() {
    if (onCurrentRewardedViewed) onCurrentRewardedViewed(true);
    canRewardedCall = true;
}

void AdController::RewardedFailure() {
    if (onCurrentRewardedViewed) onCurrentRewardedViewed(false);
    canRewardedCall = true;
}

}  // namespace magicshop
