/*
 * Pays out coins through a coroutine that runs until the receiver is gone, refuses coins or a
 * hand-over fails. Each round checks the receiver, picks a coin, tells the stack through
 * sendAction, hands the coin over and waits.
 */
#include "game/coins/CashboxRoutineSender.h"

#include <utility>

#include "engine/math/Quaternion.h"

namespace magicshop {

void CashboxRoutineSender::Init(engine::Component* holder, std::shared_ptr<CoinList> coins,
                                engine::Transform* coinAnchor, const CoinSenderConfig& config,
                                std::function<bool()> canSend, std::function<bool()> shouldCreateCoin,
                                std::function<void(const std::shared_ptr<CoinData>&)> action) {
    CoinRoutineSender::Init(holder, coinAnchor, config, std::move(canSend));
    creator = coinCreator;
    // PickCoin dereferences the list unchecked, so a null argument becomes an empty list, from
    // which fresh coins are made.
    containedCoins = coins ? std::move(coins) : std::make_shared<CoinList>();
    isShouldCreateCoin = std::move(shouldCreateCoin);
    sendAction = std::move(action);
}

std::shared_ptr<CoinData> CashboxRoutineSender::PickCoin() {
    if (containedCoins->empty() || (isShouldCreateCoin && isShouldCreateCoin()))
        return creator->CreateCoinObject(1);
    // The top coin is the last element, and popping it also shortens the stack's own list.
    std::shared_ptr<CoinData> coin = containedCoins->back();
    containedCoins->pop_back();
    // Coins lie tilted on the stack; in the air they fly upright.
    if (engine::Transform* transform = coin->CoinTransform())
        transform->SetRotation(engine::Quaternion::Identity());
    return coin;
}

engine::Routine CashboxRoutineSender::SendRoutine(CoinReceiverRef receiever) {
    int paymentNumber = 0;
    while (true) {
        ICoinReceiever* receiver = receiever.Get();
        if (receiver == nullptr || !receiver->CanReceive()) co_return;
        if (!CanSend()) {
            // Nothing saved at the stack: wait for the next payment, then start slowly again.
            paymentNumber = 0;
            auto nextFrame = engine::NextFrame();
            co_await nextFrame;
            continue;
        }
        std::shared_ptr<CoinData> coin = PickCoin();
        if (sendAction) sendAction(coin);
        // Looked up again because sendAction may run code that removes the receiver. The coin has
        // already left the stack, so it goes back to the pool.
        receiver = receiever.Get();
        if (receiver == nullptr) {
            coin->ReturnToPool();
            co_return;
        }
        if (!HandOver(*receiver, coin)) co_return;
        ++paymentNumber;
        // The count rises first, so the wait after the first coin is CalculateCooldown(1).
        auto wait = engine::WaitForSeconds(CalculateCooldown(paymentNumber));
        co_await wait;
    }
}

}  // namespace magicshop
