#pragma once
#include <memory>

#include "game/customers/CashboxTransactionModel.h"
#include "game/customers/MoveNpcState.h"

namespace magicshop {

// A customer with its whole list walking to the queue point it claimed; on arrival it asks the
// cashbox for service.
class MoveToCashboxNpcState : public MoveNpcState {
public:
    using MoveNpcState::MoveNpcState;

    void Run(const ResourceType& resourceType, CompleteAction onCompleteAction) override;
    void CompleteState() override;

private:
    std::shared_ptr<CashboxTransactionModel> cashboxTransactionModel;
};

}  // namespace magicshop
