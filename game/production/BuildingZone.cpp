/*
 * Bridges trigger contacts and a coin fill receiver that exists only from Init on. Contacts are
 * counted per sender, so the first collider in starts the payment and the last one out stops it,
 * as does disabling the site. The receiver's events drive the rest: a handed-over coin updates the
 * saved amount, a landed one also refreshes the label, and the filled event is passed on as
 * BuiltCallback. Before Init, coins are refused and contacts go unrecorded.
 */
#include "game/production/BuildingZone.h"

#include <algorithm>
#include <string>

#include "core/registry/MC.h"
#include "engine/scene/RefFields.h"
#include "game/coins/CoinReceiverContacts.h"

namespace magicshop {

void BuildingZone::Init(int instancedId, int neededCoinsNumber) {
    MC::Instance()->GetSingleComponent<LevelDB>(this, levelDB);
    coinReceiver = std::make_shared<CoinFillReceiver>();
    coinReceiver->Init(neededCoinsNumber, receiveCenter.Get(), coinRecieverConfig, 0);
    // Set before the first save below, since this is the key the missing amount is stored under.
    instanceId = instancedId;
    coinReceiver->ReceivedCallback().Subscribe(this, &BuildingZone::RaiseReceived);
    coinReceiver->ReceivedCallback().Subscribe(this, &BuildingZone::UpdateRemainingCoinsData);
    coinReceiver->CoinFilledCallback().Subscribe(this, &BuildingZone::RaiseBuilt);
    // A coin handed over has left the player's saved wallet: the saved missing amount counts it
    // at once, so that a save while it flies finds it in exactly one place.
    coinReceiver->AcceptedCallback().Subscribe(this, &BuildingZone::SaveRemainingCoins);
    UpdateRemainingCoinsData();
}

bool BuildingZone::CanReceive() const {
    return coinReceiver != nullptr && coinReceiver->CanReceive();
}

bool BuildingZone::TryReceiveCoin(const std::shared_ptr<CoinData>& coin) {
    return coinReceiver != nullptr && coinReceiver->TryReceiveCoin(coin);
}

int BuildingZone::RemainingCoinAmount() const {
    return coinReceiver != nullptr ? coinReceiver->RemainingCoinAmount() : 0;
}

// After Init the label changes on landing only, but it shows the amount with coins in flight
// already deducted: with 10 needed and 3 handed over before the first lands, it goes from 10
// straight to 7.
void BuildingZone::UpdateRemainingCoinsData() {
    if (coinReceiver == nullptr) return;
    SaveRemainingCoins();
    if (engine::Text* text = remainingCoinsText.Get())
        text->SetText(std::to_string(coinReceiver->RemainingCoinAmount()));
}

void BuildingZone::SaveRemainingCoins() {
    if (coinReceiver != nullptr && levelDB != nullptr)
        levelDB->buildingsDataDictionary.Set(instanceId, coinReceiver->RemainingCoinAmount());
}

void BuildingZone::OnTriggerEnter(engine::Collider& other) {
    auto* sender = CoinReceiverContacts::FindCarried<ICoinSender>(other);
    if (sender == nullptr || coinReceiver == nullptr || !EnterSender(sender)) return;
    sender->StartSendMoney(coinReceiver.get());
}

void BuildingZone::OnTriggerExit(engine::Collider& other) {
    auto* sender = CoinReceiverContacts::FindCarried<ICoinSender>(other);
    if (sender == nullptr || coinReceiver == nullptr || !ExitSender(sender)) return;
    sender->StopSendMoney(coinReceiver.get());
}

void BuildingZone::OnDisable() {
    std::vector<SenderContact> inside;
    // Emptying the list first means an exit arriving later finds no entry and cannot stop the same
    // payment twice.
    inside.swap(senders_);
    if (coinReceiver == nullptr) return;
    for (const SenderContact& contact : inside)
        if (!contact.owner.IsDead()) contact.sender->StopSendMoney(coinReceiver.get());
}

bool BuildingZone::EnterSender(ICoinSender* sender) {
    // Forget senders whose component was destroyed while inside (no exit comes for them).
    std::erase_if(senders_, [](const SenderContact& c) { return c.owner.IsDead(); });
    // Senders are matched by address, so the purge above also keeps a new sender at a reused
    // address from inheriting an old count.
    auto it = std::find_if(senders_.begin(), senders_.end(),
                           [sender](const SenderContact& c) { return c.sender == sender; });
    if (it != senders_.end()) {
        ++it->colliders;
        return false;
    }
    SenderContact contact;
    contact.sender = sender;
    contact.owner.Reset(dynamic_cast<engine::Component*>(sender));
    contact.colliders = 1;
    senders_.push_back(contact);
    return true;
}

bool BuildingZone::ExitSender(ICoinSender* sender) {
    auto it = std::find_if(senders_.begin(), senders_.end(),
                           [sender](const SenderContact& c) { return c.sender == sender; });
    if (it == senders_.end()) return false;
    // With two colliders the count runs 1, 2 on entry and 1, 0 on exit; only the step to 0 removes
    // the entry and reports a real exit.
    if (--it->colliders > 0) return false;
    senders_.erase(it);
    return true;
}

void BuildingZone::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "receiveCenter", receiveCenter);
    engine::Visit(visitor, "coinRecieverConfig", coinRecieverConfig);
    engine::Visit(visitor, "remainingCoinsText", remainingCoinsText);
}

}  // namespace magicshop
