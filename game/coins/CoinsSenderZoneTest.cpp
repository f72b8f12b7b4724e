/*
 * Drives a coin sender from trigger events: a receiver's first collider inside starts a send, its
 * last one leaving stops it. Start builds the sender; trigger events that come earlier are ignored
 * and not counted as contacts.
 */
#include "game/coins/CoinsSenderZoneTest.h"

#include "engine/scene/RefFields.h"

namespace magicshop {

void CoinsSenderZoneTest::Start() {
    sender = std::make_shared<CoinRoutineSender>();
    sender->Init(this, coinSpawnCenter.Get(), config, [] { return true; });
}

void CoinsSenderZoneTest::OnTriggerEnter(engine::Collider& other) {
    auto* receiver = CoinReceiverContacts::FindCarried<ICoinReceiever>(other);
    if (!sender || receiver == nullptr || !contacts_.Enter(receiver)) return;
    sender->StartSendMoney(receiver);
}

void CoinsSenderZoneTest::OnTriggerExit(engine::Collider& other) {
    auto* receiver = CoinReceiverContacts::FindCarried<ICoinReceiever>(other);
    if (!sender || receiver == nullptr || !contacts_.Exit(receiver)) return;
    sender->StopSendMoney(receiver);
}

void CoinsSenderZoneTest::OnDisable() {
    // The sender serves one receiver at a time and ignores a stop for another, so passing it each
    // live receiver ends just the send in progress.
    for (ICoinReceiever* receiver : contacts_.Clear())
        if (sender) sender->StopSendMoney(receiver);
}

void CoinsSenderZoneTest::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "config", config);
    engine::Visit(visitor, "coinSpawnCenter", coinSpawnCenter);
}

}  // namespace magicshop
