#pragma once
#include <memory>

#include "game/customers/CashboxTransactionModel.h"
#include "game/customers/MoveNpcState.h"

namespace magicshop {

// A queuing customer moving up to the point the cashbox gave it; on arrival it asks for service
// again (it is served if that point is the head).
class MoveToQueueNpcState : public MoveNpcState {
public:
    using MoveNpcState::MoveNpcState;

    void Run(const ResourceType& resourceType, CompleteAction onCompleteAction) override;
    void CompleteState() override;

private:
    std::shared_ptr<CashboxTransactionModel> cashboxTransactionModel;
};

}  // namespace magicshop
