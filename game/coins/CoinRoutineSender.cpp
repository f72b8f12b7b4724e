/*
 * Pays coins to one receiver through a routine run on the holder component. Init has to come
 * first, since it supplies the holder and the coin creator. Starting a send replaces the running
 * one; each pass of the loop then checks the receiver, makes a coin worth 1, hands it over and
 * waits. The routine handle and the current receiver together decide whether a stop request
 * applies.
 */
#include "game/coins/CoinRoutineSender.h"

#include <utility>

#include "core/registry/MC.h"
#include "engine/base/Log.h"

namespace magicshop {

namespace {
const PaymentConfig& DefaultPaymentConfig() {
    static const PaymentConfig defaults;
    return defaults;
}
}  // namespace

CoinRoutineSender::~CoinRoutineSender() {
    StopAllSendings();
}

void CoinRoutineSender::Init(engine::Component* holder, engine::Transform* coinAnchor,
                             const CoinSenderConfig& config, std::function<bool()> canSend) {
    coinCreator = std::make_shared<CoinObjectCreator>(config.coinPoolObjectType, coinAnchor);
    MC::Instance()->Add<CoinObjectCreator>(coinCreator, SetMode::None);
    routineHolder.Reset(holder);
    coinSenderConfig = config;
    canSendDelegate = std::move(canSend);
    if (!coinSenderConfig.paymentConfig) engine::Log::Warning(NoPaymentConfig);
}

const PaymentConfig& CoinRoutineSender::GetPaymentConfig() const {
    return coinSenderConfig.paymentConfig ? *coinSenderConfig.paymentConfig : DefaultPaymentConfig();
}

float CoinRoutineSender::CalculateCooldown(int currentPaymentNumber) {
    return GetPaymentConfig().CooldownAfter(currentPaymentNumber);
}

void CoinRoutineSender::StartSendMoney(ICoinReceiever* receiever) {
    // Raw rather than Get: if the old receiver is already gone, Get would give null, which Is does
    // not match, and the old routine would not be stopped before its handle is overwritten.
    StopSendMoney(currentReceiver.Raw());
    currentReceiver.Reset(receiever);
    engine::Component* holder = routineHolder.Get();
    if (holder == nullptr) {
        engine::Log::Warning(NoRoutineHolder);
        return;
    }
    sendMoneyRoutine = holder->StartRoutine(SendRoutine(currentReceiver));
}

void CoinRoutineSender::StopSendMoney(ICoinReceiever* receiever) {
    if (sendMoneyRoutine.IsEmpty() || !currentReceiver.Is(receiever)) return;
    StopAllSendings();
}

void CoinRoutineSender::StopAllSendings() {
    if (sendMoneyRoutine.IsEmpty()) return;
    // The routines of a destroyed holder have ended with it.
    if (engine::Component* holder = routineHolder.Get()) holder->StopRoutine(sendMoneyRoutine);
    sendMoneyRoutine = engine::RoutineHandle();
}

bool CoinRoutineSender::HandOver(ICoinReceiever& receiver, const std::shared_ptr<CoinData>& coin) {
    if (!receiver.TryReceiveCoin(coin)) {
        coin->ReturnToPool();
        return false;
    }
    InvokeSentCallback();
    return true;
}

engine::Routine CoinRoutineSender::SendRoutine(CoinReceiverRef receiever) {
    int paymentNumber = 0;
    while (true) {
        // Looked up again after each wait, because the receiver can be destroyed while the routine
        // sleeps.
        ICoinReceiever* receiver = receiever.Get();
        if (receiver == nullptr || !receiver->CanReceive() || !CanSend()) co_return;
        if (!HandOver(*receiver, coinCreator->CreateCoinObject(1))) co_return;
        ++paymentNumber;
        // The count is local to one send, so a new send starts the cadence afresh: the cooldown is
        // asked for 1 after the first coin, for 2 after the second.
        auto wait = engine::WaitForSeconds(CalculateCooldown(paymentNumber));
        co_await wait;
    }
}

}  // namespace magicshop
