/*
 * Turns trigger contacts into the start and stop of a coin send. A collider is resolved to the
 * PlayerCoinAggregator carried with it, and contacts_ decides whether the contact counts before
 * the storage's ICoinSender side is asked to act. Disabling the zone stops the send for the
 * receivers still recorded there.
 */
#include "game/coins/PlayerCoinSenderZone.h"

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "game/coins/PlayerCoinAggregator.h"

namespace magicshop {

ICoinSender* PlayerCoinSenderZone::Sender() const {
    auto* sender = dynamic_cast<ICoinSender*>(coinStorageZone.Get());
    if (sender == nullptr) engine::Log::Warning(NoCoinStorage);
    return sender;
}

void PlayerCoinSenderZone::OnTriggerEnter(engine::Collider& other) {
    auto* player = CoinReceiverContacts::FindCarried<PlayerCoinAggregator>(other);
    if (player == nullptr || !contacts_.Enter(player)) return;
    if (ICoinSender* sender = Sender()) sender->StartSendMoney(player);
}

void PlayerCoinSenderZone::OnTriggerExit(engine::Collider& other) {
    auto* player = CoinReceiverContacts::FindCarried<PlayerCoinAggregator>(other);
    if (player == nullptr || !contacts_.Exit(player)) return;
    // Casts here instead of calling Sender(), so a missing storage is reported on entry and not
    // again on leaving.
    if (auto* sender = dynamic_cast<ICoinSender*>(coinStorageZone.Get())) sender->StopSendMoney(player);
}

void PlayerCoinSenderZone::OnDisable() {
    auto* sender = dynamic_cast<ICoinSender*>(coinStorageZone.Get());
    for (ICoinReceiever* player : contacts_.Clear())
        if (sender != nullptr) sender->StopSendMoney(player);
}

void PlayerCoinSenderZone::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "coinStorageZone", coinStorageZone);
}

}  // namespace magicshop
