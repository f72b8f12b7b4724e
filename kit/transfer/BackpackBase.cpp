/*
 * Turns a carrier's start and stop requests into calls on the one transfer helper that Init
 * builds. Until Init has run there is no helper, so each request first passes CheckInitialized,
 * which logs the null and makes the call do nothing. The helper's veto lambdas call back into this
 * object, which owns the helper.
 */
#include "kit/transfer/BackpackBase.h"

#include <utility>

#include "core/extensions/ObjectExtension.h"

namespace magicshop {

// The anchor and config are read once here, so pointing the stored preferences elsewhere later
// does not reach the helper. A second Init builds the new helper before the assignment destroys
// the old one, which stops its routines.
void BackpackBase::Init(engine::Component* container, const BackpackPreferences& preferences,
                        std::shared_ptr<ResourceList> resourcesList,
                        std::shared_ptr<ResourceList> fliedResourcesList) {
    routinesContainer.Reset(container);
    backpackPreferences = preferences;
    // The checks are virtual: a subclass's override decides.
    transferHelper = std::make_unique<ResourcesTransferHelper>(
        container, backpackPreferences.paymentConfig.Shared(), std::move(resourcesList),
        std::move(fliedResourcesList), backpackPreferences.anchor.Get(),
        [this](Sender* sender) { return CheckCanAccept(sender); },
        [this](Receiver* receiver) { return CheckCanSend(receiver); });
}

bool BackpackBase::CheckInitialized() const {
    return !ObjectExtension::LogIfNull(transferHelper);
}

void BackpackBase::StartResourceAccepting(Sender* sender) {
    if (CheckInitialized()) transferHelper->StartResourceAccepting(sender, true);
}

void BackpackBase::StopResourceAccepting(Sender* sender) {
    if (CheckInitialized()) transferHelper->StopResourceAccepting(sender);
}

void BackpackBase::StartResourceSending(Receiver* receiver) {
    if (CheckInitialized()) transferHelper->StartResourceSending(receiver, true);
}

void BackpackBase::StopResourceSending(Receiver* receiver) {
    if (CheckInitialized()) transferHelper->StopResourceSending(receiver);
}

void BackpackBase::StopAllOperations() {
    if (!CheckInitialized()) return;
    // The helper itself stays, so transfers can start again without another Init.
    transferHelper->GetAcceptResourcesHelper().StopAllOperations();
    transferHelper->GetSendResourcesHelper().StopAllOperations();
}

}  // namespace magicshop
