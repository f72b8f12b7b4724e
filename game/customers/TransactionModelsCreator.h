#pragma once
#include <memory>

#include "core/collections/OrderedMap.h"
#include "core/registry/ISingleComponent.h"
#include "game/customers/ITransactionModel.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// Hands out the transaction models of the level, one per kind: a shelf model per shelf kind and
// the cashbox model under the customers' payment kind, made on first request and kept for the
// rest of the level. Registered by the level.
class TransactionModelsCreator : public ISingleComponent {
public:
    std::shared_ptr<ITransactionModel> GetStorageTransactionModelByResourceType(const ResourceType& resourceType);
    std::shared_ptr<ITransactionModel> GetCashboxTransactionModelByResourceType(const ResourceType& resourceType);

    const OrderedMap<ResourceType, std::shared_ptr<ITransactionModel>>& AvailableTransactionModels() const {
        return availableTransactionModels;
    }

private:
    OrderedMap<ResourceType, std::shared_ptr<ITransactionModel>> availableTransactionModels;
};

}  // namespace magicshop
