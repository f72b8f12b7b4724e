/*
 * Walks a customer to the leave point and then runs the completion given to Run.
 */
#include "game/customers/MoveToExitNpcState.h"

#include "core/registry/MC.h"
#include "game/customers/TransactionModelsCreator.h"

namespace magicshop {

void MoveToExitNpcState::Run(const ResourceType& resourceType, CompleteAction onComplete) {
    // Kept here because the base Run ignores its completion; CompleteState calls it on arrival.
    onCompleteAction = std::move(onComplete);
    TransactionModelsCreator* models = nullptr;
    if (MC::Instance()->GetSingleComponent(this, models) && actor != nullptr) {
        cashboxTransactionModel = std::dynamic_pointer_cast<CashboxTransactionModel>(
            models->GetCashboxTransactionModelByResourceType(resourceType));
        if (cashboxTransactionModel) {
            TransactionPoint point = cashboxTransactionModel->GetLeavePoint(*actor);
            SetTargetPosition(point.position, point.rotation);
        }
    }
    // Runs even when no cashbox model was found; the target is then the one set beforehand through
    // SetTargetPosition.
    MoveNpcState::Run(resourceType, onCompleteAction);
}

void MoveToExitNpcState::CompleteState() {
    MoveNpcState::CompleteState();
    if (onCompleteAction) onCompleteAction();
}

}  // namespace magicshop
