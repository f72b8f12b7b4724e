/*
 * Moves items between a character's backpack and the storages it touches. Each direction has a
 * current partner and a routine handle: a start call ends the previous run, records the new
 * partner and launches the routine, and a stop call undoes this only for that same partner. The
 * routines look up the backpack and partner afresh on every pass, since either may be destroyed
 * during a wait, and pace themselves through CalculateCooldown. Init must have handed the item
 * list to the backpack before items can move through it.
 */
#include "game/player/StorageZoneInteracter.h"

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

namespace {
// The cadence of an interacter whose configuration is missing: the config's own defaults.
const PaymentConfig& DefaultPaymentConfig() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const PaymentConfig config;
    return config;
}
}  // namespace

void StorageZoneInteracter::Init() {
    if (!paymentConfig) engine::Log::Warning(NoPaymentConfig);
    BackpackStorageZone* zone = storageZone.Get();
    if (zone == nullptr) {
        engine::Log::Warning(NoStorageZone);
        return;
    }
    zone->Init(resources, capacity);
}

float StorageZoneInteracter::CalculateCooldown(int currentPaymentNumber) {
    const PaymentConfig& config = paymentConfig ? *paymentConfig : DefaultPaymentConfig();
    return config.CooldownAfter(currentPaymentNumber);
}

bool StorageZoneInteracter::StartReceiveResources(IResourceSender* sender) {
    // Starting again with the same sender also passes here, so its run begins anew with the first,
    // unshortened wait.
    if (!currentSender.IsEmpty()) StopReceiveResources(currentSender.Raw());
    currentSender.Reset(sender);
    currentReceiveRoutine = StartRoutine(ReceiveRoutine(sender));
    return true;
}

bool StorageZoneInteracter::StartSendResources(IResourceReceiver* receiver) {
    if (!currentReceiver.IsEmpty()) StopSendResources(currentReceiver.Raw());
    currentReceiver.Reset(receiver);
    currentSendRoutine = StartRoutine(SendRoutine(receiver));
    return true;
}

void StorageZoneInteracter::StopReceiveResources(IResourceSender* sender) {
    // Leaving a zone that has already been replaced by a newer one must not stop the newer run, so
    // a sender other than the current one is ignored.
    if (sender == nullptr || !currentSender.Is(sender)) return;
    StopRoutine(currentReceiveRoutine);
    currentReceiveRoutine = engine::RoutineHandle();
    // A routine that ended by itself leaves its partner recorded; it is cleared here or when the
    // next partner arrives.
    currentSender.Reset();
}

void StorageZoneInteracter::StopSendResources(IResourceReceiver* receiver) {
    if (receiver == nullptr || !currentReceiver.Is(receiver)) return;
    StopRoutine(currentSendRoutine);
    currentSendRoutine = engine::RoutineHandle();
    currentReceiver.Reset();
}

std::optional<ResourceType> StorageZoneInteracter::GetSendableType(IResourceReceiver& receiver) const {
    BackpackStorageZone* zone = storageZone.Get();
    std::shared_ptr<std::vector<ResourceType>> accepted = receiver.GetAcceptedMatchers();
    if (zone == nullptr || !accepted) return std::nullopt;
    // The receiver's order decides, not the backpack's: if it accepts A then B, and the backpack
    // holds one B and two A, the items go out as A, A, B.
    for (const ResourceType& kind : *accepted)
        if (zone->GetResourceCount(kind) > 0) return kind;
    return std::nullopt;
}

// A partner or backpack destroyed during a run ends it quietly: nobody is left to hear about it.
engine::Routine StorageZoneInteracter::ReceiveRoutine(IResourceSender* sender) {
    InterfaceRef<IResourceSender> partner(sender);
    // Counts only items that arrived. The waits are therefore CalculateCooldown(0) before the
    // first item, CalculateCooldown(1) after it, CalculateCooldown(2) after the second, and so on.
    int paid = 0;
    co_await engine::WaitForSeconds(CalculateCooldown(0));
    while (true) {
        BackpackStorageZone* zone = storageZone.Get();
        IResourceSender* from = partner.Get();
        if (zone == nullptr || from == nullptr) co_return;
        // Only a full backpack ends the run with the callback. A sender with nothing to give keeps
        // the routine alive, asking again each frame, so items produced later are still picked up.
        if (!zone->CanReceive()) {
            StoppedReceiveResourcesCallback().Invoke();
            co_return;
        }
        engine::Ref<IBaseResource> item;
        if (from->HasObject() && from->TryPop(item)) {
            if (zone->TryReceive(item)) {
                ReceivedResourceCallback().Invoke(item);
                ++paid;
            } else {
                engine::Log::Error(DidntReceiveError);
            }
            co_await engine::WaitForSeconds(CalculateCooldown(paid));
        }
        co_await engine::NextFrame();
    }
}

engine::Routine StorageZoneInteracter::SendRoutine(IResourceReceiver* receiver) {
    InterfaceRef<IResourceReceiver> partner(receiver);
    int paid = 0;
    co_await engine::WaitForSeconds(CalculateCooldown(0));
    while (true) {
        BackpackStorageZone* zone = storageZone.Get();
        IResourceReceiver* to = partner.Get();
        if (zone == nullptr || to == nullptr) co_return;
        // Checked before each item, so the run also ends when the last item has gone or when
        // others have filled the receiver meanwhile.
        if (!zone->HasObject() || !to->CanReceive()) {
            StoppedSendResourcesCallback().Invoke();
            co_return;
        }
        std::optional<ResourceType> kind = GetSendableType(*to);
        engine::Ref<IBaseResource> item;
        // Must be read before the pop, because afterwards the item's place in the backpack can no
        // longer be found; TryPutBack needs it. With no sendable kind it stays -1 and is not used,
        // and the routine tries again next frame.
        int from = kind ? zone->IndexOfLast(*kind) : -1;
        if (kind && zone->TryPop(*kind, item)) {
            if (to->TryReceive(item)) {
                ++paid;
                SentResourceCallback().Invoke(item);
            } else {
                // A refused item stays in the backpack, where it was.
                zone->TryPutBack(item, from);
            }
            // A refusal waits too, but with an unchanged count, so the pace does not quicken.
            co_await engine::WaitForSeconds(CalculateCooldown(paid));
        }
        co_await engine::NextFrame();
    }
}

void StorageZoneInteracter::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "paymentConfig", paymentConfig);
    engine::Visit(visitor, "storageZone", storageZone);
    engine::Visit(visitor, "capacity", capacity);
}

}  // namespace magicshop
