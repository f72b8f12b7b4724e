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
    CoinReceiverRef self(this);
    bool flying = CoinFlight::JumpToDynamic(
        *coin, *anchor, jumpDuration,
        [self, coin] {
            coin->ReturnToPool();
            if (auto* receiver = static_cast<PlayerCoinReceiver*>(self.Get()))
                receiver->InvokeReceievedCallback();
        },
        nullptr);
    // The coin is the player's from the moment it is handed over, when the sender's saved count
    // drops: the wallet rises now, so a save while it flies finds it in exactly one place.
    if (flying && playerDB) playerDB->coins.SetValue(playerDB->coins.Value() + coin->Value());
    return flying;
}

}  // namespace magicshop
