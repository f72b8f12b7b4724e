#pragma once
#include "game/customers/CashboxTransactionModel.h"
#include "game/customers/INpcState.h"

namespace magicshop {

// A customer at its queue point asking the cashbox for service.
class CashboxInteractionNpsState : public INpcState {
public:
    void Run(CashboxTransactionModel& model, ITransactionActor& actor) { model.Execute(actor, nullptr); }
};

}  // namespace magicshop
