#pragma once
#include <memory>
#include <string_view>

#include "core/collections/ObservableDictionary.h"
#include "core/collections/SerializedDictionary.h"
#include "core/registry/IComponents.h"
#include "engine/base/Event.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/customers/ITransactionActor.h"
#include "game/customers/NpcAnimatorEvents.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/StorageZoneInteracter.h"
#include "game/ui/RequiredResourcesPopUp.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

class NpcStates;

// A customer. It walks the shop with its navigation agent, visits one shelf per wanted kind in
// random order and takes its items one by one into its backpack, then queues at the cashbox,
// is served (its items are packed into a box and it pays) and walks to the leave point, where the
// customer manager takes it back through the portal. Each kind of step is a state object; the
// states are made once and reused at every visit of the pooled customer.
class Npc : public engine::Component, public IComponents, public ITransactionActor {
public:
    using ResourceCounts = ObservableDictionary<ResourceType, int>;

    static constexpr std::string_view NoAgent = "The customer has no navigation agent; it cannot walk.";
    static constexpr std::string_view NoInteracter = "The customer has no interacter; it cannot take items.";

    Npc();
    ~Npc() override;

    // Raised when the customer has reached its leave point.
    engine::Event<Npc*> CompleteActionCallback;

    // Once per pooled object, before the first Init: registers the customer, makes its states and
    // animator events and sets its backpack up.
    void Setup();
    // Starts a visit with `neededResourceData` as the shopping list.
    void Init(std::shared_ptr<ResourceCounts> neededResourceData);

    // ITransactionActor.
    engine::Component* HostComponent() override { return this; }
    engine::Transform* CacheTransform() override { return transform(); }
    std::shared_ptr<ResourceCounts> RequiredResourceData() const override { return cacheResourceData; }
    BackpackStorageZone* Backpack() const override { return backpack.Get(); }
    IResourcesInteracter* Interacter() const override { return interacter.Get(); }
    void StartTransaction(ITransactionModel* model) override;
    void SetQueueTargetPoint(engine::Vector3 targetPosition, engine::Quaternion targetRotation) override;
    void SetLeavePoint(engine::Vector3 targetPosition, engine::Quaternion targetRotation) override;

    engine::NavMeshAgent* Agent() const { return agent.Get(); }
    NpcAnimatorEvents* AnimatorEvents() const { return animatorEvents.get(); }
    const std::shared_ptr<NpcAnimatorEvents>& SharedAnimatorEvents() const { return animatorEvents; }
    NpcStates* States() const { return npcStates.get(); }
    // Collected counts of the kinds still missing.
    const std::shared_ptr<ResourceCounts>& ResourceData() const { return resourceData; }
    bool IsSetuped() const { return isSetuped; }
    // How many items the customer can carry (its interacter's capacity).
    int CarryCapacity() const;

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    float speed = 3.5f;
    float speedMultiplier = 1.0f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<BackpackStorageZone> backpack;
    engine::Ref<StorageZoneInteracter> interacter;
    ResourceType paymentResourceType;
    engine::Ref<RequiredResourcesPopUp> popup;
    // A received kind found here counts as the mapped kind.
    std::shared_ptr<SerializedDictionary<ResourceType, ResourceType>> replacedTypes =
        std::make_shared<SerializedDictionary<ResourceType, ResourceType>>();

protected:
    void Update() override;

private:
    // Heads for a shelf of a random missing kind, or for the cashbox once every kind is complete.
    void ChooseMoveState();
    // At the leave point: the backpack is emptied and the manager is told.
    void CompleteAction();

    std::shared_ptr<NpcAnimatorEvents> animatorEvents;
    std::shared_ptr<ResourceCounts> resourceData;
    std::shared_ptr<ResourceCounts> cacheResourceData;
    std::unique_ptr<NpcStates> npcStates;
    bool isSetuped = false;
};

}  // namespace magicshop
