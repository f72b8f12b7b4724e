#pragma once
#include "game/customers/ITransactionActor.h"
#include "game/player/InterfaceRef.h"

namespace magicshop {

// One point of the cashbox queue and the customer holding it (none when free). Entries are
// always replaced whole.
struct PointData {
    PointData(int index, ITransactionActor* holder) : pointIndex(index), actor(holder) {}

    // Index into the cashbox's queue points.
    int pointIndex = 0;
    InterfaceRef<ITransactionActor> actor;

    bool IsFree() const { return actor.Get() == nullptr; }
};

}  // namespace magicshop
