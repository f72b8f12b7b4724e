/*
 * Links a storage to the shopkeeper who steps up to it. The constructor subscribes both handlers
 * to the inherited interaction events; the start handler makes the actor receive from storageZone,
 * and the stop handler ends that for the same storage. Interacters that IsShopkeeper turns down
 * are ignored in both directions.
 */
#include "game/player/StorageSenderInteractZone.h"

#include "game/player/ShopkeeperOnly.h"

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "game/player/IResourcesInteracter.h"

namespace magicshop {

StorageSenderInteractZone::StorageSenderInteractZone() {
    // Calls through a pointer to a virtual member reach the subclass's override.
    StartInteractCallback.Subscribe(this, &StorageSenderInteractZone::HandleStartInteract);
    StopInteractCallback.Subscribe(this, &StorageSenderInteractZone::HandleStopInteract);
}

void StorageSenderInteractZone::HandleStartInteract(IInteracter* interacter) {
    if (!IsShopkeeper(interacter)) return;
    auto* actor = dynamic_cast<IResourcesInteracter*>(interacter);
    if (actor == nullptr) return;
    BaseStorageZone* zone = storageZone.Get();
    if (zone == nullptr) {
        engine::Log::Warning(NoStorage);
        return;
    }
    actor->StartReceiveResources(zone);
}

void StorageSenderInteractZone::HandleStopInteract(IInteracter* interacter) {
    if (!IsShopkeeper(interacter)) return;
    auto* actor = dynamic_cast<IResourcesInteracter*>(interacter);
    if (actor == nullptr) return;
    // A missing storage is passed over quietly here; the warning is given on the start side.
    if (BaseStorageZone* zone = storageZone.Get()) actor->StopReceiveResources(zone);
}

void StorageSenderInteractZone::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "storageZone", storageZone);
}

}  // namespace magicshop
