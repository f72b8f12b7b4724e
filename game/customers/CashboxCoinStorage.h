#pragma once
#include <memory>
#include <vector>

#include "core/registry/ISingleComponent.h"
#include "engine/base/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/bootstrap/LevelDB.h"
#include "game/coins/CashboxRoutineSender.h"
#include "game/coins/CoinData.h"
#include "game/coins/CoinSenderConfig.h"
#include "game/coins/ICoinReceiever.h"
#include "game/coins/ICoinSender.h"
#include "kit/zones/GridZonePattern.h"

namespace magicshop {

// The cashbox coin stack. Customers' payment coins jump onto it; each coin handed over adds its
// value to the saved LevelDB.cashboxCoins at once (the flight is only its picture, and the
// customer is not saved). The stack shows at most maxVisualCoins of the saved coins, on a grid;
// coins landing on a full stack go back to the pool. The player
// collects from it through the stack's pick-up zone (its CashboxRoutineSender); every coin handed
// over takes one from the saved count.
class CashboxCoinStorage : public engine::Component,
                           public ISingleComponent,
                           public ICoinReceiever,
                           public ICoinSender {
public:
    CashboxCoinStorage() { RequestFrameCalls(0); }

    // Called first by the level: takes LevelDB, sets the sender up and lays out the saved coins.
    void Setup();

    // ICoinReceiever: the stack takes every coin.
    engine::Event<>& ReceivedCallback() override { return receivedCallback_; }
    bool CanReceive() const override { return true; }
    bool TryReceiveCoin(const std::shared_ptr<CoinData>& coin) override;

    // ICoinSender, forwarded to the stack's sender.
    engine::Event<>& SentCallback() override { return sentCallback_; }
    void StartSendMoney(ICoinReceiever* receiever) override;
    void StopSendMoney(ICoinReceiever* receiever) override;

    // Whether there is a saved coin to hand out.
    bool CanSend() const;
    // A coin leaves the stack: its slot frees.
    void SendCoin(const std::shared_ptr<CoinData>& coin);

    const std::shared_ptr<CoinList>& ContainedCoins() const { return containedCoins; }
    int SavedCoins() const { return levelDB ? levelDB->cashboxCoins : 0; }
    CashboxRoutineSender* Sender() const { return sender.get(); }
    bool IsSetuped() const { return sender != nullptr; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<engine::Transform> coinAnchor;
    CoinSenderConfig coinSenderConfig;
    GridZonePattern::Preferences defaultPatternPreferences;
    engine::Vector3 defaultCoinRotation{};
    int maxVisualCoins = 20;

protected:
    void Awake() override;

private:
    // The first empty slot, claimed for `coin`; the last slot, unclaimed, when none is empty.
    int ClaimSlot(engine::GameObject* coin);
    void FreeSlotOf(const engine::GameObject* coin);
    void Land(const std::shared_ptr<CoinData>& coin);

    std::shared_ptr<CoinList> containedCoins = std::make_shared<CoinList>();
    GridZonePattern zonePattern;
    std::unique_ptr<CashboxRoutineSender> sender;
    std::shared_ptr<LevelDB> levelDB;
    // Slot index to the coin object holding it.
    std::vector<engine::Ref<engine::GameObject>> storageData;
    engine::Event<> receivedCallback_;
    engine::Event<> sentCallback_;
};

}  // namespace magicshop
