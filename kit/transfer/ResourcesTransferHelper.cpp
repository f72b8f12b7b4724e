/*
 * Ties an accepting and a sending helper to the same container, config and item list, then
 * subscribes to their events so that each is raised again on this object. The flight list and the
 * flying target go to the accepting side alone.
 */
#include "kit/transfer/ResourcesTransferHelper.h"

#include <utility>

namespace magicshop {

// The accepting helper copies the config and list pointers and the sending helper then takes them
// by move, so the accepting one must be initialized first. In the reverse order it would be given
// null pointers.
ResourcesTransferHelper::ResourcesTransferHelper(engine::Component* container,
                                                 std::shared_ptr<PaymentConfig> paymentConfig,
                                                 std::shared_ptr<ResourceList> resourcesList,
                                                 std::shared_ptr<ResourceList> fliedResourcesList,
                                                 engine::Transform* resourceFlyingTarget,
                                                 AcceptResourcesHelper::CheckCanExecute acceptCheck,
                                                 SendResourcesHelper::CheckCanExecute sendCheck)
    : acceptResourcesHelper_(container, paymentConfig, resourcesList, std::move(fliedResourcesList),
                             resourceFlyingTarget, std::move(acceptCheck)),
      sendResourcesHelper_(container, std::move(paymentConfig), std::move(resourcesList),
                           std::move(sendCheck)) {
    acceptResourcesHelper_.ResourceAcceptStartedCallback.Subscribe(this,
                                                                   &ResourcesTransferHelper::OnAcceptStarted);
    acceptResourcesHelper_.ResourceFlyingStartedCallback.Subscribe(this,
                                                                   &ResourcesTransferHelper::OnFlyingStarted);
    acceptResourcesHelper_.ResourceAcceptedCallback.Subscribe(this, &ResourcesTransferHelper::OnAccepted);
    // The pre-sent handler also passes on the receiver, which the other four events do not carry.
    sendResourcesHelper_.ResourcePreSentCallback.Subscribe(this, &ResourcesTransferHelper::OnPreSent);
    sendResourcesHelper_.ResourceSentCallback.Subscribe(this, &ResourcesTransferHelper::OnSent);
}

}  // namespace magicshop
