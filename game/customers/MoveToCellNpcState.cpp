/*
 * Takes a customer to the shelf that holds a given kind. Run looks the shelf model up by kind and
 * gets a standing point from it for the base walk; CompleteState reports the arrival to the
 * customer with that model.
 */
#include "game/customers/MoveToCellNpcState.h"

#include "core/registry/MC.h"
#include "game/customers/TransactionModelsCreator.h"

namespace magicshop {

void MoveToCellNpcState::Run(const ResourceType& resourceType, CompleteAction onCompleteAction) {
    TransactionModelsCreator* models = nullptr;
    if (!MC::Instance()->GetSingleComponent(this, models) || actor == nullptr) return;
    storageTransactionModel = std::dynamic_pointer_cast<StorageTransactionModel>(
        models->GetStorageTransactionModelByResourceType(resourceType));
    // The cast also gives null for a model of another type; the customer then starts no walk.
    if (!storageTransactionModel) return;
    TransactionPoint point = storageTransactionModel->GetTransactionPoint(*actor);
    SetTargetPosition(point.position, point.rotation);
    MoveNpcState::Run(resourceType, std::move(onCompleteAction));
}

void MoveToCellNpcState::CompleteState() {
    MoveNpcState::CompleteState();
    if (actor != nullptr) actor->StartTransaction(storageTransactionModel.get());
}

}  // namespace magicshop
