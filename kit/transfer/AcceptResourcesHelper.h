#pragma once
#include <memory>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "kit/resources/IBaseResource.h"
#include "kit/transfer/BaseTransferHelper.h"
#include "kit/zones/ISender.h"

namespace magicshop {

// Pulls items out of senders, one at a time on the PaymentConfig cadence, and lets each fly to a
// moving target (a carrier's back) before it joins the owner's list. While it flies an item is in
// the flight list, which the owner shares and counts against its capacity.
class AcceptResourcesHelper : public BaseTransferHelper<ISender<IBaseResource>> {
public:
    using Sender = ISender<IBaseResource>;

    AcceptResourcesHelper(engine::Component* container, std::shared_ptr<PaymentConfig> paymentConfig,
                          std::shared_ptr<ResourceList> resourcesList,
                          std::shared_ptr<ResourceList> fliedResourcesList,
                          engine::Transform* resourceFlyingTarget, CheckCanExecute checkCanExecute = nullptr);

    // Raised when an item has been taken from the sender (before it flies), once its flight has
    // started, and when it has landed and joined the owner's list.
    engine::Event<engine::Ref<IBaseResource>> ResourceAcceptStartedCallback;
    engine::Event<engine::Ref<IBaseResource>> ResourceFlyingStartedCallback;
    engine::Event<engine::Ref<IBaseResource>> ResourceAcceptedCallback;

    // Lets an item that was already taken from somewhere fly in.
    void AcceptResource(const engine::Ref<IBaseResource>& item);

    const std::shared_ptr<ResourceList>& FliedResourcesList() const { return fliedResourcesList_; }
    engine::Transform* ResourceFlyingTarget() const { return resourceFlyingTarget_.Get(); }

protected:
    engine::Routine WorkingRoutine(Sender* sender) override;

private:
    // One item from the sender, unless the veto refuses or the sender has none.
    bool TryAcceptOne(Sender& sender);

    std::shared_ptr<ResourceList> fliedResourcesList_;
    engine::Ref<engine::Transform> resourceFlyingTarget_;
    // Outlived by nothing but the flights' actions, which test it before raising events.
    std::shared_ptr<AcceptResourcesHelper*> self_;
};

}  // namespace magicshop
