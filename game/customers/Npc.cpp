/*
 * Leads a customer through its visit by choosing which state object runs next. Init builds the
 * wanted and collected maps and ChooseMoveState picks a shelf or the cashbox. A walk that arrives
 * there calls StartTransaction, and a finished shelf turn comes back to ChooseMoveState. From the
 * queue on, the calls to SetQueueTargetPoint and SetLeavePoint move the customer, until the exit
 * walk ends in CompleteAction.
 */
#include "game/customers/Npc.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/RefFields.h"
#include "game/customers/NpcStates.h"
#include "game/customers/TransactionModelsCreator.h"

namespace magicshop {

Npc::Npc() {
    RequestFrameCalls(kUpdate);
}

Npc::~Npc() = default;

// A missing agent or interacter only logs a warning and setup still counts as done, so later calls
// do not try again. Without an agent the move states return before walking.
void Npc::Setup() {
    if (isSetuped) return;
    MC::Instance()->Add<Npc>(this, SetMode::None);
    npcStates = std::make_unique<NpcStates>();
    animatorEvents = std::make_shared<NpcAnimatorEvents>();
    if (agent.Get() == nullptr) engine::Log::Warning(NoAgent);
    if (StorageZoneInteracter* taker = interacter.Get())
        taker->Init();
    else
        engine::Log::Warning(NoInteracter);
    isSetuped = true;
}

int Npc::CarryCapacity() const {
    StorageZoneInteracter* taker = interacter.Get();
    return taker ? taker->capacity : 0;
}

void Npc::Update() {
    // Set again at each update, so a changed speed takes effect in the middle of a walk.
    if (engine::NavMeshAgent* walker = agent.Get()) walker->SetSpeed(speed);
    if (animatorEvents) animatorEvents->ChangeSpeedMultiplierCallbackInvoke(speedMultiplier);
}

void Npc::Init(std::shared_ptr<ResourceCounts> neededResourceData) {
    if (!isSetuped) Setup();
    cacheResourceData = neededResourceData ? std::move(neededResourceData) : std::make_shared<ResourceCounts>();
    resourceData = std::make_shared<ResourceCounts>();
    // The keys of this map are the kinds still to fetch. A list of two of one kind and one of
    // another starts with both at 0; when the first kind reaches 2 its entry is removed and only
    // the other is left. The wanted map is not reduced, so RequiredResourceData still gives the
    // whole list at the cashbox.
    for (const auto& [kind, count] : *cacheResourceData) resourceData->Add(kind, 0);
    if (RequiredResourcesPopUp* bubble = popup.Get()) bubble->Init(cacheResourceData, resourceData);
    ChooseMoveState();
}

void Npc::ChooseMoveState() {
    if (!npcStates) return;
    engine::NavMeshAgent* walker = agent.Get();
    // An empty shopping list ends up here straight from Init, and the customer goes to the cashbox
    // without visiting a shelf.
    if (resourceData->Count() == 0) {
        auto* state = npcStates->GetState<MoveToCashboxNpcState>();
        state->Setup(walker, animatorEvents, this, this);
        state->Run(paymentResourceType, nullptr);
        return;
    }
    // The upper bound has to be exclusive: with three kinds missing, only 0, 1 and 2 are valid
    // entries.
    int index = engine::Random::Shared().Range(0, static_cast<int>(resourceData->Count()));
    ResourceType kind = resourceData->Dictionary().EntryAt(static_cast<size_t>(index)).first;
    auto* state = npcStates->GetState<MoveToCellNpcState>();
    state->Setup(walker, animatorEvents, this, this);
    state->Run(kind, nullptr);
}

void Npc::StartTransaction(ITransactionModel* model) {
    if (!npcStates || model == nullptr) return;
    if (auto* shelf = dynamic_cast<StorageTransactionModel*>(model)) {
        auto* state = npcStates->GetState<CellInteractionNpcState>();
        state->SetAnimatorEvents(animatorEvents);
        // The shelf model is kept by the level's model table; the state shares it for its turn.
        std::shared_ptr<StorageTransactionModel> shared;
        if (TransactionModelsCreator* models = nullptr; MC::Instance()->GetSingleComponent(this, models))
            shared = std::dynamic_pointer_cast<StorageTransactionModel>(
                models->GetStorageTransactionModelByResourceType(shelf->Kind()));
        if (!shared) return;
        // The collected map is shared, not copied: the state removes the finished kind from it
        // before calling the completion, so ChooseMoveState no longer finds that kind.
        state->Run(resourceData, cacheResourceData, replacedTypes, shared, *this, interacter.Get(),
                   [this] { ChooseMoveState(); });
    } else if (auto* cashbox = dynamic_cast<CashboxTransactionModel*>(model)) {
        npcStates->GetState<CashboxInteractionNpsState>()->Run(*cashbox, *this);
    }
}

void Npc::SetQueueTargetPoint(engine::Vector3 targetPosition, engine::Quaternion targetRotation) {
    if (!npcStates) return;
    auto* state = npcStates->GetState<MoveToQueueNpcState>();
    state->Setup(agent.Get(), animatorEvents, this, this);
    // Must come before Run, since this state takes no point from the cashbox itself.
    state->SetTargetPosition(targetPosition, targetRotation);
    state->Run(paymentResourceType, nullptr);
}

void Npc::SetLeavePoint(engine::Vector3 targetPosition, engine::Quaternion targetRotation) {
    if (!npcStates) return;
    auto* state = npcStates->GetState<MoveToExitNpcState>();
    state->Setup(agent.Get(), animatorEvents, this, this);
    state->SetTargetPosition(targetPosition, targetRotation);
    // The other walks get no completion because their CompleteState overrides continue the visit;
    // this one ends it.
    state->Run(paymentResourceType, [this] { CompleteAction(); });
}

void Npc::CompleteAction() {
    // Emptied before the event is raised, so a listener that reuses the customer at once does not
    // find the last visit's items.
    if (BackpackStorageZone* carried = backpack.Get()) carried->Reset();
    CompleteActionCallback.Invoke(this);
}

// Visits the editor settings only; the maps, states and setup flag belong to the running customer
// and are left out.
void Npc::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "speed", speed);
    engine::Visit(visitor, "speedMultiplier", speedMultiplier);
    engine::Visit(visitor, "agent", agent);
    engine::Visit(visitor, "backpack", backpack);
    engine::Visit(visitor, "interacter", interacter);
    engine::Visit(visitor, "paymentResourceType", paymentResourceType);
    engine::Visit(visitor, "popup", popup);
    engine::Visit(visitor, "replacedTypes", replacedTypes);
}

}  // namespace magicshop
