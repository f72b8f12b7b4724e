#pragma once
#include <memory>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/coins/CoinReceiverConfig.h"
#include "game/coins/ICoinReceiever.h"

namespace magicshop {

// The player's wallet as a coin receiver: coins jump to the player's coin anchor, following it
// while the player walks. A coin's value is added to PlayerDB.coins when it is handed over (the
// sender's count drops at that moment), and ReceivedCallback follows its landing.
class PlayerCoinReceiver : public ICoinReceiever {
public:
    static constexpr std::string_view NoAnchor = "The player's coin receiver has no coin anchor.";

    engine::Event<>& ReceivedCallback() override { return receivedCallback_; }
    // The wallet has no limit.
    bool CanReceive() const override { return true; }
    bool TryReceiveCoin(const std::shared_ptr<CoinData>& coin) override;

    // Takes PlayerDB from the service registry; keeps the anchor and the flight time.
    void Init(engine::Transform* receiveCenter, const CoinReceiverConfig& config);

    void InvokeReceievedCallback() { receivedCallback_.Invoke(); }

    engine::Ref<engine::Transform> coinReceiveAnchor;

protected:
    float jumpDuration = 0;
    std::shared_ptr<PlayerDB> playerDB;

private:
    engine::Event<> receivedCallback_;
};

}  // namespace magicshop
