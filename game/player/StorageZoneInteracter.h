#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Ref.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/Interacter.h"
#include "game/player/InterfaceRef.h"
#include "kit/resources/PaymentConfig.h"

namespace magicshop {

// The interacter of a character with a backpack (customers; the base of the player's). Touching a
// zone that gives items runs a receiving routine from that zone into the backpack; touching a zone
// that takes items runs a sending routine from the backpack into it. Each moves one item at a
// time, the first after defaultCooldownTime, then with the wait shrinking by stepProgression per
// item moved (down to minCooldownTime) plus one frame, and ends by itself when the backpack is
// full (receiving) or empty, or the receiver full (sending). At most one routine runs per
// direction: a new partner replaces the old one.
class StorageZoneInteracter : public Interacter {
public:
    static constexpr std::string_view DidntReceiveError = "Didn't received resource error";
    static constexpr std::string_view NoPaymentConfig =
        "The interacter has no paymentConfig; it moves items at the default cadence.";
    static constexpr std::string_view NoStorageZone =
        "The interacter has no storageZone; it carries nothing.";

    StorageZoneInteracter() : resources(std::make_shared<ResourceList>()) {}

    // Sets the backpack up on this interacter's item list with the editor capacity. Called once by
    // the owner during its set-up.
    virtual void Init();
    // The wait after `currentPaymentNumber` items of one run.
    virtual float CalculateCooldown(int currentPaymentNumber);

    bool StartReceiveResources(IResourceSender* sender) override;
    bool StartSendResources(IResourceReceiver* receiver) override;
    void StopReceiveResources(IResourceSender* sender) override;
    void StopSendResources(IResourceReceiver* receiver) override;

    // The first kind the receiver accepts (in its order) of which the backpack holds an item.
    std::optional<ResourceType> GetSendableType(IResourceReceiver& receiver) const;

    const std::shared_ptr<ResourceList>& Resources() const { return resources; }
    IResourceSender* CurrentSender() const { return currentSender.Raw(); }
    IResourceReceiver* CurrentReceiver() const { return currentReceiver.Raw(); }
    bool IsReceiving() const { return currentReceiveRoutine.IsRunning(); }
    bool IsSending() const { return currentSendRoutine.IsRunning(); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::AssetRef<PaymentConfig> paymentConfig;
    engine::Ref<BackpackStorageZone> storageZone;
    int capacity = 0;

protected:
    virtual engine::Routine SendRoutine(IResourceReceiver* receiver);
    virtual engine::Routine ReceiveRoutine(IResourceSender* sender);

    // The backpack's items, shared with the backpack.
    std::shared_ptr<ResourceList> resources;
    InterfaceRef<IResourceSender> currentSender;
    InterfaceRef<IResourceReceiver> currentReceiver;
    engine::RoutineHandle currentReceiveRoutine;
    engine::RoutineHandle currentSendRoutine;
    // Partners still touched but set aside for a newer one (two zones side by side overlap):
    // when the newer one is left, the latest of these takes over again.
    std::vector<InterfaceRef<IResourceSender>> waitingSenders;
    std::vector<InterfaceRef<IResourceReceiver>> waitingReceivers;
};

}  // namespace magicshop
