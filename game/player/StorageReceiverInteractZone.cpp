/*
 * Turns entering and leaving the zone into starting and stopping the shopkeeper's sending run
 * towards the storage. The constructor hooks both handlers to the zone's own events. Both apply
 * the same filters, so an actor turned away on entry is not told to stop on leaving.
 */
#include "game/player/StorageReceiverInteractZone.h"

#include "game/player/ShopkeeperOnly.h"

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "game/player/IResourcesInteracter.h"

namespace magicshop {

StorageReceiverInteractZone::StorageReceiverInteractZone() {
    StartInteractCallback.Subscribe(this, &StorageReceiverInteractZone::HandleStartInteract);
    StopInteractCallback.Subscribe(this, &StorageReceiverInteractZone::HandleStopInteract);
}

IResourceReceiver* StorageReceiverInteractZone::Receiver() const {
    return storageZone.Get();
}

void StorageReceiverInteractZone::HandleStartInteract(IInteracter* interacter) {
    if (!IsShopkeeper(interacter)) return;
    // A cross-cast between interfaces: null means this actor cannot carry resources, and it is
    // passed over quietly.
    auto* actor = dynamic_cast<IResourcesInteracter*>(interacter);
    if (actor == nullptr) return;
    IResourceReceiver* receiver = Receiver();
    if (receiver == nullptr) {
        engine::Log::Warning(NotAReceiver);
        return;
    }
    actor->StartSendResources(receiver);
}

void StorageReceiverInteractZone::HandleStopInteract(IInteracter* interacter) {
    if (!IsShopkeeper(interacter)) return;
    auto* actor = dynamic_cast<IResourcesInteracter*>(interacter);
    if (actor == nullptr) return;
    // No warning for a missing receiver here, since the start handler already gives one.
    if (IResourceReceiver* receiver = Receiver()) actor->StopSendResources(receiver);
}

void StorageReceiverInteractZone::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "storageZone", storageZone);
}

}  // namespace magicshop
