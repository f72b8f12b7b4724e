#pragma once
#include <deque>
#include <memory>
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/bootstrap/LevelDB.h"
#include "game/customers/ITransactionModel.h"
#include "game/player/InterfaceRef.h"
#include "game/production/StorageBuildingLogic.h"
#include "kit/resources/ResourceType.h"

namespace magicshop {

// The turn order at the shelf of one kind: each customer gets a spot near the shelf and takes its
// items only when every customer that arrived before it has completed.
class StorageTransactionModel : public ITransactionModel {
public:
    // Followed by the kind's value.
    static constexpr std::string_view NoShelf = "No storage building is built for ";
    static constexpr std::string_view NoWalkableSpot =
        "No walkable spot was found around the shelf; the customer goes to the nearest walkable point: ";
    // Random spots drawn around the shelf before the nearest walkable point is taken instead.
    static constexpr int maxSpotDraws = 32;
    static constexpr float spotRadius = 2.5f;
    // How far from the shelf the walkable point taken instead may be.
    static constexpr float fallbackRadius = 50.0f;

    explicit StorageTransactionModel(ResourceType resourceType);

    // A random walkable spot within 2.5 of the shelf, facing the shelf.
    TransactionPoint GetTransactionPoint(ITransactionActor& actor) override;
    // Enters the actor into the turn order; `transactionAction` is called with the shelf when its
    // turn comes.
    void Execute(ITransactionActor& actor, TransactionAction transactionAction) override;
    // The head's turn is over; the next customer gets the shelf.
    void CompleteTransaction() override;

    const ResourceType& Kind() const { return resourceType; }
    size_t QueueLength() const { return actorsQueue.size(); }
    bool IsTransactionInteract() const { return isTransactionInteract; }
    StorageBuildingLogic* Shelf();

private:
    struct Turn {
        InterfaceRef<ITransactionActor> actor;
        TransactionAction action;
    };

    void Check();

    ResourceType resourceType;
    std::shared_ptr<LevelDB> levelDB;
    engine::Ref<StorageBuildingLogic> storageBuildingLogic;
    // Customers waiting at this shelf, head first, each with what to call when its turn comes.
    std::deque<Turn> actorsQueue;
    bool isTransactionInteract = false;
};

}  // namespace magicshop
