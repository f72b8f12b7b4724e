/*
 * Joins a coin receiver and a coin sender behind one component and relays their events as its own.
 * Init builds and wires both and fetches the player data; before it, taking a coin or starting a
 * send only logs a warning, and a stop does nothing. A sent coin is announced by the sender,
 * relayed through this component's own event, and there takes 1 from the wallet.
 */
#include "game/coins/PlayerCoinAggregator.h"

#include <string>

#include "core/debug/DM.h"
#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

void PlayerCoinAggregator::Init() {
    // A second set-up would send every coin twice.
    if (coinReceiver) return;
    coinReceiver = std::make_shared<PlayerCoinReceiver>();
    coinSender = std::make_shared<PlayerRoutineCoinSender>();

    if (DM::Instance() != nullptr) {
        // The menu callback holds a Ref instead of a plain pointer, so using the entry after this
        // component is gone does nothing.
        engine::Ref<PlayerCoinAggregator> self(this);
        DM::RegisterDebugMenu(
            std::string(DebugAddCoinsLabel),
            [self] {
                if (PlayerCoinAggregator* aggregator = self.Get()) aggregator->AddDebugCoins();
            },
            std::string(DebugAddCoinsButton));
    }

    coinSender->SentCallback().Subscribe(this, &PlayerCoinAggregator::RelaySent);
    sentCallback_.Subscribe(this, &PlayerCoinAggregator::TakeSentCoin);
    coinReceiver->ReceivedCallback().Subscribe(this, &PlayerCoinAggregator::RelayReceived);

    MC::Instance()->GetSingleComponent(this, playerDB);
    coinReceiver->Init(coinAnchor.Get(), coinRecieverConfig);
    // The can-send test captures its own shared pointer to the wallet, which keeps the data alive
    // for as long as the sender holds the test. Without a wallet, or with a balance of 0, it says
    // no.
    std::shared_ptr<PlayerDB> wallet = playerDB;
    coinSender->Init(
        this, coinAnchor.Get(), coinSenderConfig, [wallet] { return wallet && wallet->coins.Value() > 0; },
        requiredStayTime);
}

bool PlayerCoinAggregator::CheckInitialized() const {
    // The receiver stands for the whole set-up, since Init creates it together with the sender.
    if (coinReceiver) return true;
    engine::Log::Warning(NotInitialized);
    return false;
}

void PlayerCoinAggregator::TakeSentCoin() {
    if (playerDB) playerDB->coins.SetValue(playerDB->coins.Value() - 1);
}

void PlayerCoinAggregator::AddDebugCoins() {
    if (playerDB) playerDB->coins.SetValue(playerDB->coins.Value() + DebugAddedCoins);
}

bool PlayerCoinAggregator::CanReceive() const {
    return coinReceiver && coinReceiver->CanReceive();
}

bool PlayerCoinAggregator::TryReceiveCoin(const std::shared_ptr<CoinData>& coin) {
    if (!CheckInitialized()) return false;
    return coinReceiver->TryReceiveCoin(coin);
}

void PlayerCoinAggregator::StartSendMoney(ICoinReceiever* receiever) {
    if (!CheckInitialized()) return;
    coinSender->StartSendMoney(receiever);
}

void PlayerCoinAggregator::StopSendMoney(ICoinReceiever* receiever) {
    if (coinSender) coinSender->StopSendMoney(receiever);
}

void PlayerCoinAggregator::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "coinSenderConfig", coinSenderConfig);
    engine::Visit(visitor, "coinRecieverConfig", coinRecieverConfig);
    engine::Visit(visitor, "coinAnchor", coinAnchor);
    engine::Visit(visitor, "requiredStayTime", requiredStayTime);
}

}  // namespace magicshop
