#pragma once
#include <functional>

#include "game/customers/ITransactionActor.h"
#include "game/customers/TransactionPoint.h"
#include "kit/zones/IResourceSender.h"

namespace magicshop {

// A transaction partner of customers: a shelf of one kind or the cashbox queue.
class ITransactionModel {
public:
    // Called with the storage to take items from when the actor's turn at a shelf comes.
    using TransactionAction = std::function<void(IResourceSender*)>;

    virtual ~ITransactionModel() = default;

    // Where the actor should stand and which way it should face.
    virtual TransactionPoint GetTransactionPoint(ITransactionActor& actor) = 0;
    // The actor has arrived and asks for its turn.
    virtual void Execute(ITransactionActor& actor, TransactionAction transactionAction) = 0;
    // The current turn is over.
    virtual void CompleteTransaction() = 0;
};

}  // namespace magicshop
