/*
 * Gives an owner one object for both transfer directions: starts and stops go to the helper for
 * that direction, and its events come back out through the private handlers. Each helper keeps its
 * own routine table, so stopping one direction leaves the other running.
 */
#pragma once
#include <memory>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "kit/transfer/AcceptResourcesHelper.h"
#include "kit/transfer/SendResourcesHelper.h"

namespace magicshop {

// Both directions of an owner's item exchange, on the same lists and container: an accepting
// helper that pulls items out of senders and a sending helper that hands items to receivers. Their
// five events are raised again here under the same names.
class ResourcesTransferHelper {
public:
    using Sender = AcceptResourcesHelper::Sender;
    using Receiver = SendResourcesHelper::Receiver;

    // Pass a real list: RequiredInit makes a fresh one for a helper given null, and the two
    // directions would then not work on the same items. A null check allows every transfer.
    ResourcesTransferHelper(engine::Component* container, std::shared_ptr<PaymentConfig> paymentConfig,
                            std::shared_ptr<ResourceList> resourcesList,
                            std::shared_ptr<ResourceList> fliedResourcesList,
                            engine::Transform* resourceFlyingTarget,
                            AcceptResourcesHelper::CheckCanExecute acceptCheck = nullptr,
                            SendResourcesHelper::CheckCanExecute sendCheck = nullptr);
    // The helpers' events are subscribed with this object's address, which a copy would not take
    // over. Deleting the copies also rules out moves.
    ResourcesTransferHelper(const ResourcesTransferHelper&) = delete;
    ResourcesTransferHelper& operator=(const ResourcesTransferHelper&) = delete;

    engine::Event<engine::Ref<IBaseResource>> ResourceAcceptStartedCallback;
    engine::Event<engine::Ref<IBaseResource>> ResourceFlyingStartedCallback;
    engine::Event<engine::Ref<IBaseResource>> ResourceAcceptedCallback;
    // Raised while the item is still in the owner's list. The receiver may yet refuse it, so
    // ResourceSentCallback need not follow.
    engine::Event<engine::Ref<IBaseResource>, Receiver*> ResourcePreSentCallback;
    engine::Event<engine::Ref<IBaseResource>> ResourceSentCallback;

    // Reaches what is not forwarded here, such as StopAllOperations and UseIncrementalTransfer.
    AcceptResourcesHelper& GetAcceptResourcesHelper() { return acceptResourcesHelper_; }
    SendResourcesHelper& GetSendResourcesHelper() { return sendResourcesHelper_; }

    void StartResourceAccepting(Sender* sender, bool doRestart) {
        acceptResourcesHelper_.StartTransfer(sender, doRestart);
    }
    void StopResourceAccepting(Sender* sender) { acceptResourcesHelper_.StopTransfer(sender); }
    void StartResourceSending(Receiver* receiver, bool doRestart) {
        sendResourcesHelper_.StartTransfer(receiver, doRestart);
    }
    void StopResourceSending(Receiver* receiver) { sendResourcesHelper_.StopTransfer(receiver); }

    // The filter's result replaces the receiver's accepted kinds for the search. If it returns an
    // empty vector, that pass sends nothing.
    void SetValidateCalculatedResourceTypesDelegate(SendResourcesHelper::TypesFilter link) {
        sendResourcesHelper_.SetValidateCalculatedResourceTypesDelegate(std::move(link));
    }
    // Asked about the one item the search found. On a refusal the search does not go on to the
    // next match, so the pass sends nothing.
    void SetCheckingBeforeResourceSentDelegate(SendResourcesHelper::ItemCheck link) {
        sendResourcesHelper_.SetCheckingBeforeResourceSentDelegate(std::move(link));
    }

private:
    void OnAcceptStarted(engine::Ref<IBaseResource> item) { ResourceAcceptStartedCallback.Invoke(item); }
    void OnFlyingStarted(engine::Ref<IBaseResource> item) { ResourceFlyingStartedCallback.Invoke(item); }
    void OnAccepted(engine::Ref<IBaseResource> item) { ResourceAcceptedCallback.Invoke(item); }
    void OnPreSent(engine::Ref<IBaseResource> item, Receiver* receiver) {
        ResourcePreSentCallback.Invoke(item, receiver);
    }
    void OnSent(engine::Ref<IBaseResource> item) { ResourceSentCallback.Invoke(item); }

    // Initialization follows this declaration order, which the constructor relies on. Standing
    // after the events, both helpers are destroyed before the events they feed.
    AcceptResourcesHelper acceptResourcesHelper_;
    SendResourcesHelper sendResourcesHelper_;
};

}  // namespace magicshop
