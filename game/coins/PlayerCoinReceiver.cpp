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
    // receiver went away still arrives.
    CoinReceiverRef self(this);
    std::shared_ptr<PlayerDB> wallet = playerDB;
    const int value = coin->Value();
    auto arrived = [wallet, value] {
        if (wallet) wallet->coinsArriving.SetValue(wallet->coinsArriving.Value() - value);
    };
    bool flying = CoinFlight::JumpToDynamic(
        *coin, *anchor, jumpDuration,
        [self, coin, arrived] {
            arrived();
            coin->ReturnToPool();
            if (auto* receiver = static_cast<PlayerCoinReceiver*>(self.Get()))
                receiver->InvokeReceievedCallback();
        },
        arrived);
    // The coin is the player's from the moment it is handed over, when the sender's saved count
    // drops: the wallet rises now, so a save while it flies finds it in exactly one place. It is
    // counted as arriving first, so the counter does not show it before it lands.
    if (flying && wallet) {
        wallet->coinsArriving.SetValue(wallet->coinsArriving.Value() + value);
        wallet->coins.SetValue(wallet->coins.Value() + value);
    }
    return flying;
}

}  // namespace magicshop
