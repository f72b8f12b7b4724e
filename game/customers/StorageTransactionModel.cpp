/*
 * Serves customers at one shelf in order of arrival, one at a time. Execute queues an actor with
 * its action, and Check starts the head's turn when no other turn is running. CompleteTransaction
 * has to be called after each turn: it drops the head and starts the next one, and until then
 * isTransactionInteract holds everybody else back. GetTransactionPoint works apart from the queue
 * and picks where an actor stands.
 */
#include "game/customers/StorageTransactionModel.h"

#include <string>

#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/GameObject.h"

namespace magicshop {

namespace {

// Facing horizontally from `from` towards `to`.
engine::Quaternion FacingTowards(engine::Vector3 from, engine::Vector3 to) {
    engine::Vector3 direction = to - from;
    direction.y = 0;
    // Points closer than about 0.0001 horizontally give no usable heading, so the facing stays
    // unrotated.
    if (direction.SqrMagnitude() < 1e-8f) return engine::Quaternion::Identity();
    return engine::Quaternion::LookRotation(direction);
}

}  // namespace

StorageTransactionModel::StorageTransactionModel(ResourceType kind) : resourceType(std::move(kind)) {
    MC::Instance()->GetSingleComponent(this, levelDB);
    Shelf();
}

// The lookup is repeated as long as the reference is empty, so a shelf registered after this model
// was made is still found.
StorageBuildingLogic* StorageTransactionModel::Shelf() {
    if (StorageBuildingLogic* shelf = storageBuildingLogic.Get()) return shelf;
    if (!levelDB) return nullptr;
    if (const auto* built = levelDB->builtResourcesStorage.Find(resourceType)) storageBuildingLogic = *built;
    return storageBuildingLogic.Get();
}

TransactionPoint StorageTransactionModel::GetTransactionPoint(ITransactionActor& actor) {
    StorageBuildingLogic* shelf = Shelf();
    if (shelf == nullptr) {
        engine::Log::Error(std::string(NoShelf) + resourceType.Value());
        engine::Transform* own = actor.CacheTransform();
        return {own ? own->Position() : engine::Vector3{}, own ? own->Rotation() : engine::Quaternion::Identity()};
    }
    engine::Vector3 center = shelf->GetTransform().Position();
    engine::NavigationSystem& navigation = engine::NavigationSystem::Of(shelf->GetGameObject().GetScene());
    engine::Random& random = engine::Random::Shared();
    engine::NavMeshHit hit;
    for (int draw = 0; draw < maxSpotDraws; ++draw) {
        engine::Vector3 offset = random.InsideUnitSphere() * spotRadius;
        // Height is dropped from the draw: with the shelf at (10, 1, 4) and an offset of (1.5, -2,
        // 0.5), the ground is probed at (11.5, 0, 4.5).
        engine::Vector3 candidate{center.x + offset.x, 0, center.z + offset.z};
        if (navigation.SamplePosition(candidate, 1.0f, hit))
            return {hit.position, FacingTowards(hit.position, center)};
    }
    // No walkable ground around the shelf: the nearest walkable point to the shelf itself, or the
    // foot of the shelf when the level has none at all.
    engine::Log::Warning(std::string(NoWalkableSpot) + resourceType.Value());
    engine::Vector3 ground{center.x, 0, center.z};
    engine::Vector3 spot = navigation.SamplePosition(ground, fallbackRadius, hit) ? hit.position : ground;
    return {spot, FacingTowards(spot, center)};
}

void StorageTransactionModel::Execute(ITransactionActor& actor, TransactionAction transactionAction) {
    // A customer asking twice keeps its place in the order.
    for (Turn& turn : actorsQueue) {
        if (turn.actor.Is(&actor)) {
            turn.action = std::move(transactionAction);
            Check();
            return;
        }
    }
    actorsQueue.push_back({InterfaceRef<ITransactionActor>(&actor), std::move(transactionAction)});
    Check();
}

// While a turn runs, its head entry stays even if the actor is gone, because CompleteTransaction
// pops the front and would otherwise drop the next customer.
void StorageTransactionModel::Check() {
    // Customers gone from the scene meanwhile lose their turn.
    while (!isTransactionInteract && !actorsQueue.empty() && actorsQueue.front().actor.Get() == nullptr)
        actorsQueue.pop_front();
    if (actorsQueue.empty() || isTransactionInteract) return;
    StorageBuildingLogic* shelf = Shelf();
    BaseStorageZone* zone = shelf ? shelf->StorageZone() : nullptr;
    // The head stays queued and no turn is marked as running, so a later Execute tries again.
    if (zone == nullptr) {
        engine::Log::Error(std::string(NoShelf) + resourceType.Value());
        return;
    }
    // Set before the action runs, and the action is copied out of the queue: it may call
    // CompleteTransaction straight away, which destroys the entry it came from.
    isTransactionInteract = true;
    TransactionAction action = actorsQueue.front().action;
    if (action) action(zone);
}

void StorageTransactionModel::CompleteTransaction() {
    isTransactionInteract = false;
    if (!actorsQueue.empty()) actorsQueue.pop_front();
    Check();
}

}  // namespace magicshop
