#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/coins/CoinObjectCreator.h"
#include "game/coins/CoinReceiverRef.h"
#include "game/coins/CoinSenderConfig.h"
#include "game/coins/ICoinSender.h"
#include "kit/resources/PaymentConfig.h"

namespace magicshop {

// Sends coins one at a time to one receiver, as a timed routine on a holder component. The first
// coin leaves at once; after the n-th the sender waits its config's cooldown for n, which shrinks
// from coin to coin down to the minimum. Sending ends when the receiver can take no more or the
// can-send test says no.
class CoinRoutineSender : public ICoinSender {
public:
    static constexpr std::string_view NoPaymentConfig =
        "The coin sender config has no paymentConfig; coins are sent at the default cadence.";
    static constexpr std::string_view NoRoutineHolder =
        "The coin sender has no routine holder; call Init before sending.";

    CoinRoutineSender() = default;
    CoinRoutineSender(const CoinRoutineSender&) = delete;
    CoinRoutineSender& operator=(const CoinRoutineSender&) = delete;
    // Ends a send still running: the routine refers to this sender.
    ~CoinRoutineSender() override;

    engine::Event<>& SentCallback() override { return sentCallback_; }

    // Makes the coin creator (the config's coin kind, appearing at `coinAnchor`) and registers it
    // as the single coin creator unless one is registered already; keeps the holder, the config
    // and the test.
    virtual void Init(engine::Component* holder, engine::Transform* coinAnchor,
                      const CoinSenderConfig& config, std::function<bool()> canSend);

    // The wait after the `currentPaymentNumber`-th coin of one send.
    virtual float CalculateCooldown(int currentPaymentNumber);
    // Stops the send in progress, then sends to `receiever`.
    void StartSendMoney(ICoinReceiever* receiever) override;
    // Ends the send when `receiever` is the receiver being sent to. Coins in the air still land.
    void StopSendMoney(ICoinReceiever* receiever) override;

    // Ends the send routine, whoever it sends to.
    void StopAllSendings();
    void InvokeSentCallback() { sentCallback_.Invoke(); }
    const PaymentConfig& GetPaymentConfig() const;

    bool IsSending() const { return sendMoneyRoutine.IsRunning(); }
    const std::shared_ptr<CoinObjectCreator>& CoinCreator() const { return coinCreator; }

protected:
    // One send to `receiever`, until it ends.
    virtual engine::Routine SendRoutine(CoinReceiverRef receiever);
    // Hands `coin` to the receiver and announces it. A refused coin (one without a scene object
    // to fly) is not counted as sent: it goes back to the pool and the send ends (false).
    bool HandOver(ICoinReceiever& receiver, const std::shared_ptr<CoinData>& coin);
    bool CanSend() const { return !canSendDelegate || canSendDelegate(); }

    CoinSenderConfig coinSenderConfig;
    std::shared_ptr<CoinObjectCreator> coinCreator;
    engine::RoutineHandle sendMoneyRoutine;
    engine::Ref<engine::Component> routineHolder;
    CoinReceiverRef currentReceiver;
    std::function<bool()> canSendDelegate;

private:
    engine::Event<> sentCallback_;
};

}  // namespace magicshop
