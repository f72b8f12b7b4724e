#pragma once
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/bootstrap/LevelDB.h"
#include "game/coins/CoinFillReceiver.h"
#include "game/coins/CoinReceiverConfig.h"
#include "game/coins/ICoinReceiever.h"
#include "game/coins/ICoinSender.h"

namespace magicshop {

// The building site of an unpaid station: a pad showing the coins still missing. A body that
// carries a coin sender (the player) pays into the site's fill receiver while it is inside the
// site's trigger volume. The missing amount is saved in the level record under the controller's
// identifier when the site opens and whenever a coin is handed over or lands: a coin in the air
// already counts as paid, since it has left the wallet.
class BuildingZone : public engine::Component, public ICoinReceiever {
public:
    BuildingZone() { RequestFrameCalls(0); }

    // Raised when the last missing coin has landed.
    engine::Event<> BuiltCallback;

    void Init(int instancedId, int neededCoinsNumber);

    // The site's own event, raised after every landed coin (before the saved amount follows).
    engine::Event<>& ReceivedCallback() override { return receivedCallback_; }
    // Forwarded to the fill receiver; nothing is taken before Init.
    bool CanReceive() const override;
    bool TryReceiveCoin(const std::shared_ptr<CoinData>& coin) override;

    // Required minus landed minus in flight; 0 before Init.
    int RemainingCoinAmount() const;
    CoinFillReceiver* CoinReceiver() const { return coinReceiver.get(); }
    int InstanceIdOfController() const { return instanceId; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<engine::Transform> receiveCenter;
    CoinReceiverConfig coinRecieverConfig;
    engine::Ref<engine::Text> remainingCoinsText;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // A site that goes away (built, or its object switched off) stops the payments into it.
    void OnDisable() override;

    std::shared_ptr<LevelDB> levelDB;
    int instanceId = 0;
    std::shared_ptr<CoinFillReceiver> coinReceiver;

private:
    void UpdateRemainingCoinsData();
    void SaveRemainingCoins();
    void RaiseReceived() { receivedCallback_.Invoke(); }
    void RaiseBuilt() { BuiltCallback.Invoke(); }

    // A sender's body may touch the volume with several colliders: it is inside from the first
    // enter to the last exit.
    struct SenderContact {
        ICoinSender* sender = nullptr;
        engine::Ref<engine::Component> owner;  // the sender's component, to tell when it is gone
        int colliders = 0;
    };
    bool EnterSender(ICoinSender* sender);
    bool ExitSender(ICoinSender* sender);

    engine::Event<> receivedCallback_;
    std::vector<SenderContact> senders_;
};

}  // namespace magicshop
