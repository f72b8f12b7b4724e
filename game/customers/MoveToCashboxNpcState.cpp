/*
 * Takes a customer to the cashbox queue. Run finds the cashbox model and gets a point from it
 * before the base class starts the walk; CompleteState then hands the same model to the customer's
 * StartTransaction.
 */
#include "game/customers/MoveToCashboxNpcState.h"

#include "core/registry/MC.h"
#include "game/customers/TransactionModelsCreator.h"

namespace magicshop {

void MoveToCashboxNpcState::Run(const ResourceType& resourceType, CompleteAction onCompleteAction) {
    TransactionModelsCreator* models = nullptr;
    if (!MC::Instance()->GetSingleComponent(this, models) || actor == nullptr) return;
    cashboxTransactionModel = std::dynamic_pointer_cast<CashboxTransactionModel>(
        models->GetCashboxTransactionModelByResourceType(resourceType));
    if (!cashboxTransactionModel) return;
    // With every queue point taken this is the customer's own position, so it hardly walks before
    // asking for service.
    TransactionPoint point = cashboxTransactionModel->GetTransactionPoint(*actor);
    SetTargetPosition(point.position, point.rotation);
    MoveNpcState::Run(resourceType, std::move(onCompleteAction));
}

void MoveToCashboxNpcState::CompleteState() {
    MoveNpcState::CompleteState();
    if (actor != nullptr) actor->StartTransaction(cashboxTransactionModel.get());
}

}  // namespace magicshop
