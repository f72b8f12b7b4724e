#pragma once
#include <memory>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/coins/CoinReceiverConfig.h"
#include "game/coins/CoinSenderConfig.h"
#include "game/coins/ICoinReceiever.h"
#include "game/coins/ICoinSender.h"
#include "game/coins/PlayerCoinReceiver.h"
#include "game/coins/PlayerRoutineCoinSender.h"

namespace magicshop {

// The player's coins: a receiver that lands collected coins in the wallet and a sender that pays
// from the wallet into building sites once the player stands still. Each coin sent takes 1 from
// PlayerDB.coins as it leaves; each coin received adds its value as it lands.
class PlayerCoinAggregator : public engine::Component, public ICoinReceiever, public ICoinSender {
public:
    static constexpr std::string_view NotInitialized =
        "The player's coin aggregator is used before its Init.";
    static constexpr std::string_view DebugAddCoinsLabel = "Add 100 coins";
    static constexpr std::string_view DebugAddCoinsButton = "Add";
    static constexpr int DebugAddedCoins = 100;

    PlayerCoinAggregator() { RequestFrameCalls(0); }

    // Called once by the player's set-up: makes and wires the receiver and the sender.
    void Init();

    engine::Event<>& ReceivedCallback() override { return receivedCallback_; }
    bool CanReceive() const override;
    bool TryReceiveCoin(const std::shared_ptr<CoinData>& coin) override;

    engine::Event<>& SentCallback() override { return sentCallback_; }
    void StartSendMoney(ICoinReceiever* receiever) override;
    void StopSendMoney(ICoinReceiever* receiever) override;

    const std::shared_ptr<PlayerCoinReceiver>& CoinReceiver() const { return coinReceiver; }
    const std::shared_ptr<PlayerRoutineCoinSender>& CoinSender() const { return coinSender; }

    // Editor settings.
    CoinSenderConfig coinSenderConfig;
    CoinReceiverConfig coinRecieverConfig;
    engine::Ref<engine::Transform> coinAnchor;
    // Seconds of real time the player must stand still before paying.
    float requiredStayTime = 0.5f;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    bool CheckInitialized() const;
    void RelaySent() { sentCallback_.Invoke(); }
    void RelayReceived() { receivedCallback_.Invoke(); }
    void TakeSentCoin();
    void AddDebugCoins();

    std::shared_ptr<PlayerCoinReceiver> coinReceiver;
    std::shared_ptr<PlayerRoutineCoinSender> coinSender;
    std::shared_ptr<PlayerDB> playerDB;

    engine::Event<> receivedCallback_;
    engine::Event<> sentCallback_;
};

}  // namespace magicshop
