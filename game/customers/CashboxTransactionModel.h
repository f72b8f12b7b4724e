#pragma once
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Ref.h"
#include "game/coins/CoinObjectCreator.h"
#include "game/customers/CashboxLogic.h"
#include "game/customers/ITransactionModel.h"
#include "game/customers/PointData.h"
#include "game/player/InterfaceRef.h"
#include "kit/resources/IBaseResource.h"

namespace magicshop {



// The cashbox queue: a fixed row of points, the head (point 0) being served. A customer arriving
// claims the first free point; the head is served once it stands there and the player is at the
// cashbox: its items are packed into a box, the box goes into its backpack and it pays price ×
// count coins per kind, one coin every 0.1 s, onto the cashbox coin stack. Then the head leaves,
// every other customer moves up one point and the last point frees.
//
// Customers that find every point taken wait where they stand, in arrival order, and each claims
// the last point as it frees, so the shop never jams.
class CashboxTransactionModel : public ITransactionModel {
public:
    static constexpr std::string_view NoFreePoints = "No free points in cashbox queue";
    static constexpr std::string_view NoCashbox = "The level has no cashbox; customers cannot pay.";
    static constexpr float coinInterval = 0.1f;  // seconds between two coins of a payment

    CashboxTransactionModel();
    ~CashboxTransactionModel() override;

    // Claims the first free queue point for the actor; with every point taken the actor keeps its
    // own position and waits for the next point that frees.
    TransactionPoint GetTransactionPoint(ITransactionActor& actor) override;
    // The head asks for service: the cashbox serves it as soon as the player is there. Others wait.
    void Execute(ITransactionActor& actor, TransactionAction transactionAction) override;
    // The head leaves, the queue moves up and the first waiting customer claims the freed point.
    void CompleteTransaction() override;
    TransactionPoint GetLeavePoint(ITransactionActor& actor);

    const std::vector<PointData>& PointDatas() const { return pointDatas; }
    size_t WaitingCount() const { return waitingActors.size(); }
    CashboxLogic* Cashbox() const { return cashboxLogic.Get(); }

private:
    void SendBoxToActor(engine::Ref<IBaseResource> box);
    engine::Routine PaymentRoutine(InterfaceRef<ITransactionActor> actor);
    TransactionPoint PointAt(int index) const;
    void Bind();

    engine::Ref<CashboxLogic> cashboxLogic;
    std::shared_ptr<CoinObjectCreator> coinCreator;
    std::vector<PointData> pointDatas;
    // Customers that found the queue full, in arrival order.
    std::deque<InterfaceRef<ITransactionActor>> waitingActors;
};

}  // namespace magicshop
