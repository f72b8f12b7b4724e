#pragma once
#include <memory>

#include "game/customers/CashboxTransactionModel.h"
#include "game/customers/MoveNpcState.h"

namespace magicshop {

// A served customer walking to the leave point; on arrival its completion runs.
class MoveToExitNpcState : public MoveNpcState {
public:
    using MoveNpcState::MoveNpcState;

    void Run(const ResourceType& resourceType, CompleteAction onCompleteAction) override;
    void CompleteState() override;

private:
    CompleteAction onCompleteAction;
    std::shared_ptr<CashboxTransactionModel> cashboxTransactionModel;
};

}  // namespace magicshop
