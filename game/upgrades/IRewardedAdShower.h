#pragma once
#include <functional>

#include "core/registry/ISingleComponent.h"

namespace magicshop {

// What the upgrade shop needs of advertising. The game cannot know the ad service (the service
// layer builds on the game), so the ad controller registers itself under this type as well.
class IRewardedAdShower : public ISingleComponent {
public:
    // A shop item was created: keep a rewarded advertisement loaded while the shop exists.
    virtual void OpenShopRewardedView() = 0;
    // A shop item was destroyed.
    virtual void CloseShopRewardedView() = 0;
    // Shows a rewarded advertisement unless one is under way. `callback` gets true once the
    // reward was earned, false when the advertisement failed to load or to display; an
    // advertisement that is not ready is not shown and calls back nothing.
    virtual void TryShowRewarded(std::function<void(bool)> callback) = 0;
};

}  // namespace magicshop
