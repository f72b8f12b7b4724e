#pragma once
#include <functional>
#include <memory>

#include "core/collections/ObservableDictionary.h"
#include "core/collections/SerializedDictionary.h"
#include "engine/scene/Ref.h"
#include "game/customers/INpcState.h"
#include "game/customers/NpcAnimatorEvents.h"
#include "game/customers/StorageTransactionModel.h"
#include "game/player/InterfaceRef.h"
#include "game/player/StorageZoneInteracter.h"

namespace magicshop {

// A customer at a shelf: it waits for its turn, then takes items one by one until the kind it
// came for is complete, ends its turn and runs its completion (choosing what to do next).
class CellInteractionNpcState : public INpcState {
public:
    using Counts = ObservableDictionary<ResourceType, int>;
    using Replacements = SerializedDictionary<ResourceType, ResourceType>;

    ~CellInteractionNpcState() override;

    void SetAnimatorEvents(std::shared_ptr<NpcAnimatorEvents> events) { animatorEvents = std::move(events); }
    void Run(std::shared_ptr<Counts> resourceData, std::shared_ptr<Counts> neededResourceData,
             std::shared_ptr<Replacements> replacableTypes, std::shared_ptr<StorageTransactionModel> model,
             ITransactionActor& actor, StorageZoneInteracter* interacter, std::function<void()> onCompleteAction);

    bool IsReceiving() const { return !sender.IsEmpty(); }

private:
    void StartReceiveResources(IResourceSender* shelf);
    void UpdateResourceData(engine::Ref<IBaseResource> item);
    ResourceType Mapped(const ResourceType& kind) const;
    void CheckComplete(const ResourceType& kind);
    void Complete();
    void Unsubscribe();

    std::shared_ptr<NpcAnimatorEvents> animatorEvents;
    engine::Ref<StorageZoneInteracter> interacter;
    std::shared_ptr<Counts> resourceData;
    std::shared_ptr<Counts> neededResourceData;
    std::shared_ptr<Replacements> replacableTypes;
    std::shared_ptr<StorageTransactionModel> transactionModel;
    std::function<void()> onCompleteAction;
    InterfaceRef<IResourceSender> sender;
    engine::Ref<StorageZoneInteracter> subscribedInteracter;
    // Turns of earlier visits that are still queued must not act on this one.
    int visit = 0;
};

}  // namespace magicshop
