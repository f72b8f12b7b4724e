/*
 * Keeps a saved coin count and a smaller visible pile in step. Setup must run before coins can be
 * sent: it fetches levelDB, ties the sender to containedCoins and lays out saved coins. An
 * incoming coin claims a grid slot, raises the count at hand-over and joins containedCoins only in
 * Land. For an outgoing coin, SendCoin frees the slot and the sender's sent event lowers the
 * count. A coin in flight therefore holds a slot without being listed.
 */
#include "game/customers/CashboxCoinStorage.h"

#include <algorithm>

#include "core/registry/MC.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/MathFields.h"
#include "game/coins/CoinFlight.h"
#include "game/coins/CoinObjectCreator.h"
#include "game/coins/CoinReceiverRef.h"

namespace magicshop {

void CashboxCoinStorage::Awake() {
    MC::Instance()->Add<CashboxCoinStorage>(this, SetMode::Force);
}

void CashboxCoinStorage::Setup() {
    // A second set-up would lay the saved coins out twice.
    if (sender) return;
    // Emptied in place and not replaced, because the sender below is given this same shared list.
    containedCoins->clear();
    zonePattern = GridZonePattern(defaultPatternPreferences);
    MC::Instance()->GetSingleComponent(this, levelDB);
    // The slot array is sized from this setting, and a negative value cast to size_t would ask for
    // an enormous one.
    maxVisualCoins = std::max(maxVisualCoins, 1);

    sender = std::make_unique<CashboxRoutineSender>();
    // The second condition holds while more coins are saved than lie on the stack, for example 35
    // saved and 20 listed.
    sender->Init(
        this, containedCoins, coinAnchor.Get(), coinSenderConfig, [this] { return CanSend(); },
        [this] { return levelDB && static_cast<int>(containedCoins->size()) < levelDB->cashboxCoins; },
        [this](const std::shared_ptr<CoinData>& coin) { SendCoin(coin); });
    sender->SentCallback().Subscribe(std::function<void()>([this] {
        // Lowered before sentCallback_ fires, so its listeners read the new count.
        if (levelDB) levelDB->cashboxCoins -= 1;
        sentCallback_.Invoke();
    }));

    storageData.assign(static_cast<size_t>(maxVisualCoins), engine::Ref<engine::GameObject>());

    int saved = levelDB ? levelDB->cashboxCoins : 0;
    CoinObjectCreator layer(coinSenderConfig.coinPoolObjectType, nullptr);
    engine::Quaternion lying = engine::Quaternion::Euler(defaultCoinRotation);
    // With 35 saved and 20 allowed, 20 coins are laid and the other 15 exist only as a number.
    for (int laid = 0; laid < saved && laid < maxVisualCoins; ++laid) {
        std::shared_ptr<CoinData> coin = layer.CreateCoinObject(1);
        engine::Transform* body = coin->CoinTransform();
        if (body == nullptr) break;  // the pool gave nothing; logged there
        int slot = ClaimSlot(coin->CoinSceneObject());
        body->SetPosition(zonePattern.GetPosition(slot));
        body->SetRotation(lying);
        containedCoins->push_back(coin);
    }
}

// With slots 0 and 2 held, the result is 1. With all 20 held it is 19 and nothing is recorded, so
// that coin shares the last grid position and FreeSlotOf later finds no slot for it.
int CashboxCoinStorage::ClaimSlot(engine::GameObject* coin) {
    for (size_t i = 0; i < storageData.size(); ++i) {
        if (storageData[i].Get() == nullptr) {
            storageData[i].Reset(coin);
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(storageData.size()) - 1;
}

void CashboxCoinStorage::FreeSlotOf(const engine::GameObject* coin) {
    if (coin == nullptr) return;
    for (auto& slot : storageData)
        if (slot.Get() == coin) slot.Reset();
}

bool CashboxCoinStorage::TryReceiveCoin(const std::shared_ptr<CoinData>& coin) {
    if (!coin || coin->CoinSceneObject() == nullptr) return false;
    // A coin can be handed over before Setup has sized the slots.
    if (storageData.empty()) storageData.assign(static_cast<size_t>(std::max(maxVisualCoins, 1)), {});
    // Claimed before the flight starts, so that a second coin sent meanwhile aims at another empty
    // slot.
    int slot = ClaimSlot(coin->CoinSceneObject());
    float duration = 0.2f;
    if (const PaymentConfig* payment = coinSenderConfig.paymentConfig.Get()) duration = payment->resourceJumpDuration;
    // The callbacks hold this reference and not a bare pointer, as the stack may be gone when they
    // run.
    CoinReceiverRef self(this);
    bool flying = CoinFlight::JumpTo(
        *coin, zonePattern.GetPosition(slot), duration,
        [self, coin] {
            if (auto* stack = static_cast<CashboxCoinStorage*>(self.Get())) stack->Land(coin);
        },
        [self, coin] {
            if (auto* stack = static_cast<CashboxCoinStorage*>(self.Get())) stack->FreeSlotOf(coin->CoinSceneObject());
        });
    // No flight began, so the slot is given back and the saved count stays as it was.
    if (!flying) {
        FreeSlotOf(coin->CoinSceneObject());
        return false;
    }
    // The coin is the stack's from its hand-over: the saved count rises now, so that a save while
    // it flies keeps it (the customer who paid it is not saved).
    if (levelDB) levelDB->cashboxCoins += coin->Value();
    return true;
}

void CashboxCoinStorage::Land(const std::shared_ptr<CoinData>& coin) {
    // Counted when it was handed over. It lies on the stack unless the stack shows all the saved
    // coins already (the player may have collected it on its way) or as many as it can.
    const int shown = std::min(maxVisualCoins, levelDB ? levelDB->cashboxCoins : 0);
    // The saved count already includes this coin. With 12 saved and 11 listed it joins the pile;
    // with 35 saved and 20 listed, at a maximum of 20, it goes back to the pool.
    if (static_cast<int>(containedCoins->size()) < shown) {
        if (engine::Transform* body = coin->CoinTransform())
            body->SetRotation(engine::Quaternion::Euler(defaultCoinRotation));
        containedCoins->push_back(coin);
    } else {
        FreeSlotOf(coin->CoinSceneObject());
        coin->ReturnToPool();
    }
    receivedCallback_.Invoke();
}

bool CashboxCoinStorage::CanSend() const {
    return levelDB && levelDB->cashboxCoins > 0;
}

void CashboxCoinStorage::SendCoin(const std::shared_ptr<CoinData>& coin) {
    if (coin) FreeSlotOf(coin->CoinSceneObject());
}

void CashboxCoinStorage::StartSendMoney(ICoinReceiever* receiever) {
    // Requests made before Setup are dropped, not remembered.
    if (sender) sender->StartSendMoney(receiever);
}

void CashboxCoinStorage::StopSendMoney(ICoinReceiever* receiever) {
    if (sender) sender->StopSendMoney(receiever);
}

void CashboxCoinStorage::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "coinAnchor", coinAnchor);
    engine::Visit(visitor, "coinSenderConfig", coinSenderConfig);
    engine::Visit(visitor, "defaultPatternPreferences", defaultPatternPreferences);
    engine::Visit(visitor, "defaultCoinRotation", defaultCoinRotation);
    engine::Visit(visitor, "maxVisualCoins", maxVisualCoins);
}

}  // namespace magicshop
