/*
 * Brings a waiting customer and the shopkeeper together and starts the boxing of the order. The
 * customer comes in through InitClientInteraction and the player through the zone's callbacks;
 * either arrival runs CheckNpcInteraction, which acts once both are present. The finished box is
 * passed on through CompleteBoxingCallback. Payment coins and price lookups also pass through
 * here, to the coin stack and from the price table.
 */
#include "game/customers/CashboxLogic.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"
#include "game/customers/CashboxCoinStorage.h"
#include "game/customers/Npc.h"
#include "game/upgrades/ItemCostUpgrade.h"
#include "game/upgrades/UpgradeController.h"

namespace magicshop {

void CashboxLogic::Init(int) {
    const auto& mediator = MC::Instance();
    mediator->Add<CashboxLogic>(this, SetMode::None);
    mediator->Add<IUpgradableCashbox>(this, SetMode::None);
    Unsubscribe();  // a second set-up must not serve twice
    if (InteractZone* zone = interactZone.Get()) {
        zone->StartInteractCallback.Subscribe(this, &CashboxLogic::StartInteract);
        zone->StopInteractCallback.Subscribe(this, &CashboxLogic::StopInteract);
        // Remembered apart from interactZone, so that Unsubscribe reaches the zone that was really
        // subscribed even if the setting has changed since.
        subscribedZone.Reset(zone);
    }
    if (ResourceBoxer* boxer = resourceBoxer.Get()) {
        boxer->CompleteBoxingCallback.Subscribe(this, &CashboxLogic::CompleteBoxing);
        subscribedBoxer.Reset(boxer);
    }
    // Must be set before the CheckNpcInteraction call below, which does nothing until then. A
    // customer registered before the set-up is looked at again there.
    isInitialized = true;
    UpgradeController* upgrades = nullptr;
    if (mediator->GetSingleComponent(this, upgrades)) upgrades->SetLvlIfNotExist<ItemCostUpgrade>(0);
    CheckNpcInteraction();
}

void CashboxLogic::Unsubscribe() {
    if (InteractZone* zone = subscribedZone.Get()) {
        zone->StartInteractCallback.Unsubscribe(this, &CashboxLogic::StartInteract);
        zone->StopInteractCallback.Unsubscribe(this, &CashboxLogic::StopInteract);
    }
    if (ResourceBoxer* boxer = subscribedBoxer.Get())
        boxer->CompleteBoxingCallback.Unsubscribe(this, &CashboxLogic::CompleteBoxing);
    subscribedZone.Reset();
    subscribedBoxer.Reset();
}

void CashboxLogic::OnDestroy() {
    Unsubscribe();
}

void CashboxLogic::StartInteract(IInteracter* interacter) {
    // Only the shopkeeper serves: a customer brushing past the counter does not.
    engine::GameObject* body = interacter ? interacter->CacheSceneObject() : nullptr;
    if (body == nullptr || body->GetComponent<Npc>() != nullptr) return;
    playerInteracter.Reset(interacter);
    CheckNpcInteraction();
}

void CashboxLogic::StopInteract(IInteracter* interacter) {
    // Only the recorded player clears this; someone else leaving the zone does not interrupt
    // service.
    if (playerInteracter.Is(interacter)) playerInteracter.Reset();
}

void CashboxLogic::InitClientInteraction(IResourcesInteracter* interacter) {
    clientInteracter.Reset(interacter);
    CheckNpcInteraction();
}

void CashboxLogic::CheckNpcInteraction() {
    if (!isInitialized) return;
    IResourcesInteracter* client = clientInteracter.Get();
    if (client == nullptr || playerInteracter.Get() == nullptr) return;
    ResourceBoxer* boxer = resourceBoxer.Get();
    // The customer stays recorded here, so a later check can still serve it.
    if (boxer == nullptr) return;
    boxer->Boxing(client);
    // One request gives one boxing. The player stays recorded, so the next customer is served
    // without the player entering the zone again.
    clientInteracter.Reset();
}

void CashboxLogic::CompleteBoxing(engine::Ref<IBaseResource> box) {
    CompleteBoxingCallback.Invoke(box);
}

void CashboxLogic::TryReceiveResource(const std::shared_ptr<CoinData>& coin) {
    if (CashboxCoinStorage* storage = coinStorage.Get()) {
        storage->TryReceiveCoin(coin);
    } else if (coin) {
        // With no stack to take it, the coin would otherwise be left in the scene.
        coin->ReturnToPool();
    }
}

int CashboxLogic::GetResourcePrice(const ResourceType& kind) const {
    const int* price = resourcesPrice ? resourcesPrice->Find(kind) : nullptr;
    if (price == nullptr) {
        engine::Log::Warning(std::string(NoPrice) + kind.Value());
        // At a price of 0 the payment makes no coins for this kind and carries on with the next.
        return 0;
    }
    return *price;
}

void CashboxLogic::SetResourcesPrice(std::shared_ptr<ResourcesPriceTable> prices) {
    // A null table is ignored and the current prices stay in force.
    if (prices) resourcesPrice = std::move(prices);
}

void CashboxLogic::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "points", points);
    engine::Visit(visitor, "completeNpcPoint", completeNpcPoint);
    engine::Visit(visitor, "interactZone", interactZone);
    engine::Visit(visitor, "resourceBoxer", resourceBoxer);
    engine::Visit(visitor, "coinStorage", coinStorage);
    engine::Visit(visitor, "resourcesPrice", resourcesPrice);
}

}  // namespace magicshop
