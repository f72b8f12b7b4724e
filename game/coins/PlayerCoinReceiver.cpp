#include "game/coins/PlayerCoinReceiver.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "game/coins/CoinFlight.h"
#include "game/coins/CoinReceiverRef.h"

namespace magicshop {

void PlayerCoinReceiver::Init(engine::Transform* receiveCenter, const CoinReceiverConfig& config) {
    MC::Instance()->GetSingleComponent(this, playerDB);
    coinReceiveAnchor.Reset(receiveCenter);
    jumpDuration = config.jumpDuration;
}

bool PlayerCoinReceiver::TryReceiveCoin(const std::shared_ptr<CoinData>& coin) {
    if (!coin) return false;
    engine::Transform* anchor = coinReceiveAnchor.Get();
    if (anchor == nullptr) {
        engine::Log::Warning(NoAnchor);
        return false;
    }
    // The wallet is the saved record, which outlives the player: a coin that lands after the
    // receiver went away still counts.
    CoinReceiverRef self(this);
    std::shared_ptr<PlayerDB> wallet = playerDB;
    return CoinFlight::JumpToDynamic(
        *coin, *anchor, jumpDuration,
        [self, wallet, coin] {
            if (wallet) wallet->coins.SetValue(wallet->coins.Value() + coin->Value());
            coin->ReturnToPool();
            if (auto* receiver = static_cast<PlayerCoinReceiver*>(self.Get()))
                receiver->InvokeReceievedCallback();
        },
        nullptr);
}

}  // namespace magicshop
