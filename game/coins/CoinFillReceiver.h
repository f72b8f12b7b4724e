#pragma once
#include <memory>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/coins/CoinReceiverConfig.h"
#include "game/coins/ICoinReceiever.h"

namespace magicshop {

// Counts coins towards a target (a building site's price). Coins in the air count against the
// target, so no more coins are accepted than are missing; the count rises when a coin lands, and
// reaching the target raises CoinFilledCallback once. A coin is paid when it is handed over
// (AcceptedCallback, the moment the sender's count drops): its flight is only its picture, and
// one destroyed in the air stays paid.
class CoinFillReceiver : public ICoinReceiever {
public:
    CoinFillReceiver() = default;

    engine::Event<>& ReceivedCallback() override { return receivedCallback_; }
    engine::Event<>& CoinFilledCallback() { return coinFilledCallback_; }
    // Raised when a coin has been accepted and is in the air.
    engine::Event<>& AcceptedCallback() { return acceptedCallback_; }

    // In-flight value + landed value below the target.
    bool CanReceive() const override;
    // Target − landed − in flight.
    virtual int RemainingCoinAmount() const;
    // Starts the coin's jump to the anchor and counts it as in flight; false once enough coins
    // are landed or flying (or for a coin that cannot fly).
    bool TryReceiveCoin(const std::shared_ptr<CoinData>& coin) override;

    void Init(int required, engine::Transform* receiveCenter, const CoinReceiverConfig& config, int received);

    void InvokeReceievedCallback() { receivedCallback_.Invoke(); }

    // Where coins land.
    engine::Ref<engine::Transform> coinReceiveAnchor;

protected:
    virtual int ReceivedCoinAmount() const { return receivedCoinAmount; }
    // Stores the landed value; reaching the target keeps it at the target and raises
    // CoinFilledCallback.
    virtual void SetReceivedCoinAmount(int value);
    void InvokeCoinFilledCallback() { coinFilledCallback_.Invoke(); }

    float jumpDuration = 0;
    int requiredCoinAmount = 0;
    int fliedCoinAmount = 0;
    int receivedCoinAmount = 0;

private:
    void Land(const CoinData& coin);

    engine::Event<> receivedCallback_;
    engine::Event<> coinFilledCallback_;
    engine::Event<> acceptedCallback_;
};

}  // namespace magicshop
