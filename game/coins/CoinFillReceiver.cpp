#include "game/coins/CoinFillReceiver.h"

#include <algorithm>

#include "game/coins/CoinFlight.h"
#include "game/coins/CoinReceiverRef.h"

namespace magicshop {

void CoinFillReceiver::Init(int required, engine::Transform* receiveCenter, const CoinReceiverConfig& config,
                            int received) {
    requiredCoinAmount = required;
    coinReceiveAnchor.Reset(receiveCenter);
    jumpDuration = config.jumpDuration;
    receivedCoinAmount = received;
    fliedCoinAmount = 0;
}

bool CoinFillReceiver::CanReceive() const {
    return fliedCoinAmount + receivedCoinAmount < requiredCoinAmount;
}

int CoinFillReceiver::RemainingCoinAmount() const {
    return requiredCoinAmount - receivedCoinAmount - fliedCoinAmount;
}

void CoinFillReceiver::SetReceivedCoinAmount(int value) {
    receivedCoinAmount = value;
    if (receivedCoinAmount < requiredCoinAmount) return;
    receivedCoinAmount = requiredCoinAmount;
    InvokeCoinFilledCallback();
}

bool CoinFillReceiver::TryReceiveCoin(const std::shared_ptr<CoinData>& coin) {
    if (!CanReceive() || !coin) return false;
    engine::Transform* coinTransform = coin->CoinTransform();
    if (coinTransform == nullptr) return false;
    // Without an anchor the coin hops on the spot, so the count still follows the payment.
    engine::Transform* anchor = coinReceiveAnchor.Get();
    engine::Vector3 end = anchor != nullptr ? anchor->Position() : coinTransform->Position();
    // The counter may be gone (its site destroyed) before a coin lands: the coin still goes back
    // to the pool, and nothing is counted.
    CoinReceiverRef self(this);
    int value = coin->Value();
    bool flying = CoinFlight::JumpTo(
        *coin, end, jumpDuration,
        [self, coin] {
            if (auto* receiver = static_cast<CoinFillReceiver*>(self.Get())) {
                receiver->Land(*coin);
            } else {
                coin->ReturnToPool();
            }
        },
        // A coin destroyed in the air never lands, but it was paid when it left the sender: it
        // counts as landed, quietly (this happens as the scene goes away, when nothing may be built).
        [self, value] {
            if (auto* receiver = static_cast<CoinFillReceiver*>(self.Get())) {
                receiver->fliedCoinAmount -= value;
                receiver->receivedCoinAmount =
                    std::min(receiver->requiredCoinAmount, receiver->receivedCoinAmount + value);
            }
        });
    if (!flying) return false;
    fliedCoinAmount += value;
    acceptedCallback_.Invoke();
    return true;
}

void CoinFillReceiver::Land(const CoinData& coin) {
    SetReceivedCoinAmount(ReceivedCoinAmount() + coin.Value());
    fliedCoinAmount -= coin.Value();
    coin.ReturnToPool();
    InvokeReceievedCallback();
}

}  // namespace magicshop
