/*
 * Moves a queuing customer to a point set beforehand through SetTargetPosition; Run claims no
 * point itself and only looks up the cashbox model, which CompleteState needs to ask for service
 * again.
 */
#include "game/customers/MoveToQueueNpcState.h"

#include "core/registry/MC.h"
#include "game/customers/TransactionModelsCreator.h"

namespace magicshop {

void MoveToQueueNpcState::Run(const ResourceType& resourceType, CompleteAction onCompleteAction) {
    TransactionModelsCreator* models = nullptr;
    if (!MC::Instance()->GetSingleComponent(this, models)) return;
    cashboxTransactionModel = std::dynamic_pointer_cast<CashboxTransactionModel>(
        models->GetCashboxTransactionModelByResourceType(resourceType));
    MoveNpcState::Run(resourceType, std::move(onCompleteAction));
}

void MoveToQueueNpcState::CompleteState() {
    MoveNpcState::CompleteState();
    // No action is passed, as the cashbox gives no storage to take items from.
    if (actor != nullptr && cashboxTransactionModel) cashboxTransactionModel->Execute(*actor, nullptr);
}

}  // namespace magicshop
