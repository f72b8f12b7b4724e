#pragma once
#include <memory>

#include "game/customers/MoveNpcState.h"
#include "game/customers/StorageTransactionModel.h"

namespace magicshop {

// A customer walking to a spot at the shelf of the kind it wants next; on arrival it asks the
// shelf for its turn.
class MoveToCellNpcState : public MoveNpcState {
public:
    using MoveNpcState::MoveNpcState;

    void Run(const ResourceType& resourceType, CompleteAction onCompleteAction) override;
    void CompleteState() override;

private:
    std::shared_ptr<StorageTransactionModel> storageTransactionModel;
};

}  // namespace magicshop
