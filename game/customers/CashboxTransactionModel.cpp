/*
 * Runs the customer queue at the cashbox, from a place in line to payment and departure.
 * pointDatas has one entry per queue point, with index 0 as the head; customers who found no free
 * point are kept in waitingActors. Execute passes on the head's request for service, and the
 * finished box comes back through CompleteBoxingCallback to SendBoxToActor, which offers it to the
 * backpack and starts PaymentRoutine. Once the coins are paid, CompleteTransaction sends the head
 * away and moves the others up one point.
 */
#include "game/customers/CashboxTransactionModel.h"

#include <algorithm>

#include "core/pool/ObjectPooler.h"
#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "game/bootstrap/Level.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/customers/CashboxLogic.h"

namespace magicshop {

CashboxTransactionModel::CashboxTransactionModel() {
    const auto& mediator = MC::Instance();
    mediator->GetSingleComponent(this, coinCreator);
    Level* level = nullptr;
    if (mediator->GetSingleComponent(this, level)) cashboxLogic = level->GetLevelObjects().cashboxLogic;
    CashboxLogic* cashbox = cashboxLogic.Get();
    // Without a cashbox there are no queue points and no subscription. Customers asking for a
    // place then go to the waiting list, and Execute does nothing.
    if (cashbox == nullptr) {
        engine::Log::Error(NoCashbox);
        return;
    }
    for (size_t i = 0; i < cashbox->Points().size(); ++i) pointDatas.emplace_back(static_cast<int>(i), nullptr);
    cashbox->CompleteBoxingCallback.Subscribe(this, &CashboxTransactionModel::SendBoxToActor);
}

// A cashbox that is still there must not keep a callback into a destroyed model.
CashboxTransactionModel::~CashboxTransactionModel() {
    if (CashboxLogic* cashbox = cashboxLogic.Get())
        cashbox->CompleteBoxingCallback.Unsubscribe(this, &CashboxTransactionModel::SendBoxToActor);
}

TransactionPoint CashboxTransactionModel::PointAt(int index) const {
    CashboxLogic* cashbox = cashboxLogic.Get();
    engine::Transform* point = nullptr;
    if (cashbox != nullptr && index >= 0 && index < static_cast<int>(cashbox->Points().size()))
        point = cashbox->Points()[static_cast<size_t>(index)].Get();
    // An index out of range or a missing point gives the origin without rotation, so callers
    // always get a usable value.
    if (point == nullptr) return {engine::Vector3{}, engine::Quaternion::Identity()};
    return {point->Position(), point->Rotation()};
}

TransactionPoint CashboxTransactionModel::GetTransactionPoint(ITransactionActor& actor) {
    for (PointData& entry : pointDatas) {
        // A customer asking again keeps the point it holds.
        if (entry.actor.Is(&actor) && entry.actor.Get() != nullptr) return PointAt(entry.pointIndex);
    }
    // Starts only after the whole queue was searched for this customer. In a single pass, a
    // customer holding point 2 would also be given point 1 if that were free. With points 0 and 1
    // held, a newcomer gets 2.
    for (PointData& entry : pointDatas) {
        if (entry.IsFree()) {
            entry = PointData(entry.pointIndex, &actor);
            return PointAt(entry.pointIndex);
        }
    }
    engine::Log::Error(NoFreePoints);
    // Listed once however often it asks; a second entry could later give the same customer two
    // points.
    bool waiting = std::any_of(waitingActors.begin(), waitingActors.end(),
                               [&actor](const InterfaceRef<ITransactionActor>& w) { return w.Is(&actor); });
    if (!waiting) waitingActors.emplace_back(&actor);
    // The customer's own place is returned, so it stays where it is until CompleteTransaction
    // finds it a point.
    engine::Transform* own = actor.CacheTransform();
    if (own == nullptr) return {engine::Vector3{}, engine::Quaternion::Identity()};
    return {own->Position(), own->Rotation()};
}

TransactionPoint CashboxTransactionModel::GetLeavePoint(ITransactionActor&) {
    CashboxLogic* cashbox = cashboxLogic.Get();
    engine::Transform* leave = cashbox ? cashbox->CompleteNpcPoint() : nullptr;
    if (leave == nullptr) return {engine::Vector3{}, engine::Quaternion::Identity()};
    return {leave->Position(), leave->Rotation()};
}

void CashboxTransactionModel::Execute(ITransactionActor& actor, TransactionAction) {
    // A request from further back is dropped, not stored: the customer has to ask again once it is
    // the head.
    if (pointDatas.empty() || !pointDatas.front().actor.Is(&actor)) return;
    if (CashboxLogic* cashbox = cashboxLogic.Get()) cashbox->InitClientInteraction(actor.Interacter());
}

void CashboxTransactionModel::SendBoxToActor(engine::Ref<IBaseResource> box) {
    if (pointDatas.empty()) return;
    ITransactionActor* head = pointDatas.front().actor.Get();
    if (head == nullptr) return;
    if (BackpackStorageZone* backpack = head->Backpack()) {
        if (!backpack->TryReceive(box)) {
            // A full backpack must not leave the box lying at the counter.
            IBaseResource* item = box.Get();
            ObjectPooler* pooler = ObjectPooler::Instance();
            if (item != nullptr && pooler != nullptr)
                pooler->TrySendToPool(engine::Ref<engine::GameObject>(item->CacheSceneObject()));
        }
    }
    // Payment follows whether or not the backpack took the box, and also for a customer without a
    // backpack.
    if (engine::Component* host = head->HostComponent())
        host->StartRoutine(PaymentRoutine(pointDatas.front().actor));
}

engine::Routine CashboxTransactionModel::PaymentRoutine(InterfaceRef<ITransactionActor> payer) {
    ITransactionActor* actor = payer.Get();
    if (actor == nullptr) co_return;
    std::shared_ptr<ITransactionActor::ResourceCounts> list = actor->RequiredResourceData();
    if (list) {
        // A copy: the list must not change under the payment, whoever holds it.
        std::vector<std::pair<ResourceType, int>> entries(list->begin(), list->end());
        for (const auto& [kind, count] : entries) {
            CashboxLogic* cashbox = cashboxLogic.Get();
            if (cashbox == nullptr) co_return;
            // One coin of value 1 is made per unit of price: 2 items at a price of 3 give 6 coins,
            // with a pause of coinInterval after each.
            int coins = cashbox->GetResourcePrice(kind) * count;
            for (int i = 0; i < coins; ++i) {
                // Fetched again for each coin, because the routine was suspended after the
                // previous one and the customer or the cashbox may have gone meanwhile.
                actor = payer.Get();
                cashbox = cashboxLogic.Get();
                if (actor == nullptr || cashbox == nullptr) co_return;
                // The registry may have had no creator when the model was built. One is then made
                // at first need and kept for later payments.
                if (!coinCreator) coinCreator = std::make_shared<CoinObjectCreator>(PooledObjectType::MagicCoin, nullptr);
                std::shared_ptr<CoinData> coin = coinCreator->CreateCoinObject(1);
                engine::Transform* from = nullptr;
                if (BackpackStorageZone* backpack = actor->Backpack()) from = backpack->Anchor();
                // Coins start at the backpack's anchor; the customer's own transform stands in
                // when there is none.
                if (from == nullptr) from = actor->CacheTransform();
                if (engine::Transform* body = coin->CoinTransform(); body != nullptr && from != nullptr)
                    body->SetPosition(from->Position());
                cashbox->TryReceiveResource(coin);
                co_await engine::WaitForSeconds(coinInterval);
            }
        }
    }
    // Also reached when there is no list or no price above 0, so the queue moves on even though no
    // coin was paid.
    CompleteTransaction();
}

void CashboxTransactionModel::CompleteTransaction() {
    size_t count = pointDatas.size();
    // Entry i takes the customer of entry i + 1, which this ascending loop has not overwritten
    // yet. With customers at points 0, 1 and 2, the first is sent to the leave point, the other
    // two to points 0 and 1, and entry 2 ends up empty.
    for (size_t i = 0; i < count; ++i) {
        ITransactionActor* next = i + 1 < count ? pointDatas[i + 1].actor.Get() : nullptr;
        if (ITransactionActor* holder = pointDatas[i].actor.Get()) {
            TransactionPoint target = i == 0 ? GetLeavePoint(*holder) : PointAt(static_cast<int>(i) - 1);
            if (i == 0)
                holder->SetLeavePoint(target.position, target.rotation);
            else
                holder->SetQueueTargetPoint(target.position, target.rotation);
        }
        pointDatas[i] = PointData(pointDatas[i].pointIndex, next);
    }
    // The last point is free now: the first customer still waiting for a place takes it.
    while (count > 0 && !waitingActors.empty()) {
        ITransactionActor* waiting = waitingActors.front().Get();
        waitingActors.pop_front();
        // A customer that has gone since it began to wait is dropped, and the next one is tried.
        if (waiting == nullptr) continue;
        PointData& last = pointDatas.back();
        if (!last.IsFree()) break;
        // The point is recorded as taken before the customer is sent there, so the next request
        // for a place does not get it too.
        last = PointData(last.pointIndex, waiting);
        TransactionPoint target = PointAt(last.pointIndex);
        waiting->SetQueueTargetPoint(target.position, target.rotation);
        // One finished transaction opens one point, so at most one waiting customer is placed.
        break;
    }
}

}  // namespace magicshop
