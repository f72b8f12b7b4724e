/*
 * Runs a customer's turn at a shelf. Run stores the visit's data and hands the shelf model a
 * callback; when that fires, the state subscribes to the interacter's received event and starts
 * the transfer. Each counted item raises the collected map shared with the customer until the
 * needed number is reached. Then the kind is removed, the transfer stopped, the turn ended and the
 * completion called, in that order.
 */
#include "game/customers/CellInteractionNpcState.h"

namespace magicshop {

CellInteractionNpcState::~CellInteractionNpcState() {
    Unsubscribe();
}

void CellInteractionNpcState::Run(std::shared_ptr<Counts> collected, std::shared_ptr<Counts> needed,
                                  std::shared_ptr<Replacements> replacements,
                                  std::shared_ptr<StorageTransactionModel> model, ITransactionActor& actor,
                                  StorageZoneInteracter* customerInteracter, std::function<void()> onComplete) {
    Unsubscribe();
    interacter.Reset(customerInteracter);
    resourceData = std::move(collected);
    neededResourceData = std::move(needed);
    replacableTypes = std::move(replacements);
    transactionModel = std::move(model);
    onCompleteAction = std::move(onComplete);
    sender.Reset();
    if (!transactionModel) return;
    // The callback keeps its own copy of the number: if a second Run raises visit from 1 to 2
    // before the first callback fires, that callback compares 1 with 2 and does nothing.
    int thisVisit = ++visit;
    transactionModel->Execute(actor, [this, thisVisit](IResourceSender* shelf) {
        if (thisVisit == visit) StartReceiveResources(shelf);
    });
}

void CellInteractionNpcState::StartReceiveResources(IResourceSender* shelf) {
    StorageZoneInteracter* taker = interacter.Get();
    if (taker == nullptr || shelf == nullptr) return;
    sender.Reset(shelf);
    // Subscribed before the transfer starts, so an item delivered during the start call is counted
    // too.
    taker->ReceivedResourceCallback().Subscribe(this, &CellInteractionNpcState::UpdateResourceData);
    subscribedInteracter.Reset(taker);
    taker->StartReceiveResources(shelf);
}

ResourceType CellInteractionNpcState::Mapped(const ResourceType& kind) const {
    if (replacableTypes) {
        if (const ResourceType* replacement = replacableTypes->Find(kind)) return *replacement;
    }
    return kind;
}

void CellInteractionNpcState::UpdateResourceData(engine::Ref<IBaseResource> item) {
    IBaseResource* received = item.Get();
    if (received == nullptr || !resourceData) return;
    if (animatorEvents) animatorEvents->ChangeTransferState(true);
    ResourceType kind = Mapped(received->Type());
    const int* count = resourceData->Find(kind);
    // No entry means the kind was not asked for or is already complete; such an item leaves the
    // counts unchanged.
    if (count == nullptr) return;
    resourceData->Set(kind, *count + 1);
    CheckComplete(kind);
}

void CellInteractionNpcState::CheckComplete(const ResourceType& received) {
    ResourceType kind = Mapped(received);
    const int* count = resourceData->Find(kind);
    const int* needed = neededResourceData ? neededResourceData->Find(kind) : nullptr;
    if (count == nullptr || needed == nullptr || *count < *needed) return;
    // With 3 needed, the third item makes the count 3, the test above no longer returns and the
    // entry goes. Npc::ChooseMoveState relies on this: a kind left in the map counts as missing.
    resourceData->Remove(kind);
    Complete();
}

void CellInteractionNpcState::Complete() {
    Unsubscribe();
    if (StorageZoneInteracter* taker = interacter.Get()) {
        if (IResourceSender* shelf = sender.Get()) taker->StopReceiveResources(shelf);
    }
    sender.Reset();
    // Local copies keep the model and the completion alive through both calls, even if one of them
    // leads to a new Run that overwrites the members.
    std::shared_ptr<StorageTransactionModel> model = transactionModel;
    std::function<void()> next = onCompleteAction;
    if (model) model->CompleteTransaction();
    if (next) next();
}

void CellInteractionNpcState::Unsubscribe() {
    if (StorageZoneInteracter* taker = subscribedInteracter.Get())
        taker->ReceivedResourceCallback().Unsubscribe(this, &CellInteractionNpcState::UpdateResourceData);
    subscribedInteracter.Reset();
}

}  // namespace magicshop
