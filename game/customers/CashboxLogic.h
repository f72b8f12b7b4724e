#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/coins/CoinData.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/player/IInteracter.h"
#include "game/player/IResourcesInteracter.h"
#include "game/player/InteractZone.h"
#include "game/player/InterfaceRef.h"
#include "game/player/ResourceBoxer.h"
#include "game/production/BuildingLogic.h"
#include "game/upgrades/IUpgradableCashbox.h"
#include "game/upgrades/ItemCostUpgradeLvlData.h"
#include "kit/resources/IBaseResource.h"

namespace magicshop {



// The built cashbox: the queue points, the leave point of served customers, the zone where the
// player serves, the boxer and the coin stack. A customer at the head of the queue is served when
// the player stands in the zone: the boxer packs its items and the finished box is announced
// through CompleteBoxingCallback. Prices come from the item cost upgrade.
class CashboxLogic : public BuildingLogic, public IUpgradableCashbox {
public:
    // Followed by the kind's value.
    static constexpr std::string_view NoPrice = "The cashbox has no price for ";

    engine::Event<engine::Ref<IBaseResource>> CompleteBoxingCallback;

    // The cashbox is built: registers itself, follows its zone and its boxer, and has the item
    // cost upgrade's level applied (level 0 when none is saved).
    void Init(int instanceID) override;
    // The head customer waits for service.
    void InitClientInteraction(IResourcesInteracter* interacter);
    // A payment coin flies to the stack.
    void TryReceiveResource(const std::shared_ptr<CoinData>& coin);
    // Coins per item of `kind`; 0, with a warning, for a kind without a price.
    int GetResourcePrice(const ResourceType& kind) const;
    void SetResourcesPrice(std::shared_ptr<ResourcesPriceTable> prices) override;

    const std::vector<engine::Ref<engine::Transform>>& Points() const { return points; }
    engine::Transform* CompleteNpcPoint() const { return completeNpcPoint.Get(); }
    bool IsInitialized() const { return isInitialized; }
    IInteracter* PlayerInteracter() const { return playerInteracter.Get(); }
    IResourcesInteracter* ClientInteracter() const { return clientInteracter.Get(); }
    CashboxCoinStorage* CoinStorage() const { return coinStorage.Get(); }
    const std::shared_ptr<ResourcesPriceTable>& ResourcesPrice() const { return resourcesPrice; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    std::vector<engine::Ref<engine::Transform>> points;
    engine::Ref<engine::Transform> completeNpcPoint;
    engine::Ref<InteractZone> interactZone;
    engine::Ref<ResourceBoxer> resourceBoxer;
    engine::Ref<CashboxCoinStorage> coinStorage;
    std::shared_ptr<ResourcesPriceTable> resourcesPrice = std::make_shared<ResourcesPriceTable>();

protected:
    void OnDestroy() override;

private:
    void StartInteract(IInteracter* interacter);
    void StopInteract(IInteracter* interacter);
    void CompleteBoxing(engine::Ref<IBaseResource> box);
    void CheckNpcInteraction();
    void Unsubscribe();

    InterfaceRef<IInteracter> playerInteracter;
    InterfaceRef<IResourcesInteracter> clientInteracter;
    engine::Ref<InteractZone> subscribedZone;
    engine::Ref<ResourceBoxer> subscribedBoxer;
    bool isInitialized = false;
};

}  // namespace magicshop
