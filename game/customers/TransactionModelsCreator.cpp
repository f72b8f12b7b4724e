/*
 * Creates transaction models on demand in one map shared by both getters, so the first request for
 * a kind decides which type of model that kind keeps.
 */
#include "game/customers/TransactionModelsCreator.h"

#include "game/customers/CashboxTransactionModel.h"
#include "game/customers/StorageTransactionModel.h"

namespace magicshop {

std::shared_ptr<ITransactionModel> TransactionModelsCreator::GetStorageTransactionModelByResourceType(
    const ResourceType& resourceType) {
    // A second model for the same kind would start a queue of its own and let two customers be
    // served at one shelf.
    if (const auto* found = availableTransactionModels.Find(resourceType)) return *found;
    auto model = std::make_shared<StorageTransactionModel>(resourceType);
    availableTransactionModels.Add(resourceType, model);
    return model;
}

std::shared_ptr<ITransactionModel> TransactionModelsCreator::GetCashboxTransactionModelByResourceType(
    const ResourceType& resourceType) {
    if (const auto* found = availableTransactionModels.Find(resourceType)) return *found;
    auto model = std::make_shared<CashboxTransactionModel>();
    availableTransactionModels.Add(resourceType, model);
    return model;
}

}  // namespace magicshop
