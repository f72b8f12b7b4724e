#pragma once
#include <memory>

#include "core/registry/ISingleComponent.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/PlayerDB.h"
#include "game/player/BackpackStorageZone.h"
#include "game/player/IDeferredCollisionTarget.h"
#include "game/player/PlayerAnimatorEvents.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/StorageZoneInteracter.h"

namespace magicshop {

class UpgradeController;
class UpgradeData;

// The player character: a body on the floor steered by the joystick events of the hub, relative
// to the camera's view, and the source of its animations' walk blend and speed factor. The one
// player of the level registers itself when created; the level sets it up once at start.
class Player : public engine::Component, public ISingleComponent, public IDeferredCollisionTarget {
public:
    // Level given to the player's upgrades when they have none yet.
    static constexpr int defaultLvl = 0;

    Player() { RequestFrameCalls(0); }

    // Subscribes to the hub's joystick events and to the backpack's arrivals and departures,
    // takes the player record, registers the player's speed and capacity upgrades at their first
    // level where they have none, follows the upgrade changes, sets up the coin aggregator, makes
    // the movement controller and the animator events, and initialises the interacter (which
    // initialises the backpack).
    void Setup();

    void StartMove();
    // `direction` is the stick: x right, y up the screen.
    void Move(engine::Vector2 direction);
    void EndMove();
    // Tells the animations whether the player carries anything.
    void IsTransferingItemsCheck();

    bool IsMove() const { return isMove; }
    PlayerAnimatorEvents* AnimatorEvents() const { return animatorEvents.get(); }
    const std::shared_ptr<PlayerAnimatorEvents>& SharedAnimatorEvents() const { return animatorEvents; }
    PlayerMovementController* MovementController() const { return movementController.get(); }
    BackpackStorageZone* Backpack() const { return backpack.Get(); }
    StorageZoneInteracter* GetInteracter() const { return interacter.Get(); }

    // Editor settings.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<BackpackStorageZone> backpack;
    engine::Ref<StorageZoneInteracter> interacter;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitUpgradeData();
    void SubscribeToUpgradeEvents();
    void OnUpgradeDataUpdated(UpgradeData* upgrade);
    void Unsubscribe();

    bool isMove = false;
    std::unique_ptr<PlayerMovementController> movementController;
    std::shared_ptr<PlayerAnimatorEvents> animatorEvents;
    engine::Ref<GameEventSystem> eventSystem;
    engine::Ref<UpgradeController> upgradeController;
    engine::Ref<BackpackStorageZone> subscribedBackpack;
    std::shared_ptr<PlayerDB> playerDB;
};

}  // namespace magicshop
