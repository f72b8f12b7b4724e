/*
 * Joins the player's inputs to its outputs: joystick events drive the movement controller and the
 * animator events, backpack changes drive the carrying state, and upgrade changes drive the
 * backpack's capacity. Setup makes these links and Unsubscribe undoes them. The controller,
 * animator events and record are empty until Setup, so the handlers test them before use.
 */
#include "game/player/Player.h"

#include "core/registry/MC.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/base/Log.h"
#include "game/coins/PlayerCoinAggregator.h"
#include "game/upgrades/BackpackCapacity.h"
#include "game/upgrades/PlayerCapacityUpgrade.h"
#include "game/upgrades/PlayerSpeedUpgrade.h"
#include "game/upgrades/UpgradeController.h"

namespace magicshop {

void Player::Awake() {
    MC::Instance()->Add<Player>(this, SetMode::None);
}

void Player::Setup() {
    const auto& mediator = MC::Instance();
    GameEventSystem* hub = nullptr;
    // Without a hub just the joystick links are skipped; the rest of the set-up still runs.
    if (mediator->GetSingleComponent(this, hub)) {
        Unsubscribe();  // a second set-up must not double every move
        eventSystem.Reset(hub);
        hub->StartJoystickDragCallback.Subscribe(this, &Player::StartMove);
        hub->UpdateJoystickDragCallback.Subscribe(this, &Player::Move);
        hub->EndJoystickDragCallback.Subscribe(this, &Player::EndMove);
        // Both end events lead to EndMove, so it has to stand being called repeatedly.
        hub->UpdateEndJoystickDragCallback.Subscribe(this, &Player::EndMove);
    }
    if (BackpackStorageZone* zone = backpack.Get()) {
        // subscribedBackpack remembers the zone that holds the subscriptions, so they can be
        // removed even after the backpack field has been pointed at another zone.
        if (BackpackStorageZone* previous = subscribedBackpack.Get()) {
            previous->ReceivedCallback().Unsubscribe(this, &Player::IsTransferingItemsCheck);
            previous->SentCallback().Unsubscribe(this, &Player::IsTransferingItemsCheck);
        }
        zone->ReceivedCallback().Subscribe(this, &Player::IsTransferingItemsCheck);
        zone->SentCallback().Subscribe(this, &Player::IsTransferingItemsCheck);
        subscribedBackpack.Reset(zone);
    } else {
        engine::Log::Warning("Player has no backpack.");
    }
    // The record is fetched first because the movement controller below is built with it. Starting
    // levels are then filled in before subscribing, so on a first set-up an event raised by them
    // does not reach OnUpgradeDataUpdated.
    mediator->GetSingleComponent(this, playerDB);
    InitUpgradeData();
    SubscribeToUpgradeEvents();
    if (auto* coins = GetGameObject().GetComponent<PlayerCoinAggregator>()) coins->Init();
    movementController = std::make_unique<PlayerMovementController>(transform(), rb.Get(), playerDB);
    // Made before the interacter's Init, which initialises the backpack: IsTransferingItemsCheck
    // drops a change that arrives while there are no animator events.
    animatorEvents = std::make_shared<PlayerAnimatorEvents>();
    if (StorageZoneInteracter* storageInteracter = interacter.Get())
        storageInteracter->Init();
    else
        engine::Log::Warning("Player has no interacter.");
}

void Player::IsTransferingItemsCheck() {
    if (!animatorEvents) return;
    BackpackStorageZone* zone = backpack.Get();
    // The state comes from the count, not from which event fired: going from 2 items to 1 still
    // reports true, and 0 or a missing backpack reports false.
    animatorEvents->ChangeTransferState(zone != nullptr && zone->ObjectsCount() != 0);
}

void Player::InitUpgradeData() {
    UpgradeController* upgrades = nullptr;
    if (!MC::Instance()->GetSingleComponent(this, upgrades)) return;
    upgrades->SetLvlIfNotExist<PlayerSpeedUpgrade>(defaultLvl);
    upgrades->SetLvlIfNotExist<PlayerCapacityUpgrade>(defaultLvl);
}

void Player::SubscribeToUpgradeEvents() {
    UpgradeController* upgrades = nullptr;
    if (!MC::Instance()->GetSingleComponent(this, upgrades)) return;
    // The old link goes first, so a repeated set-up leaves one subscription and each change is
    // handled once.
    if (UpgradeController* previous = upgradeController.Get())
        previous->UpgradeDataUpdated.Unsubscribe(this, &Player::OnUpgradeDataUpdated);
    upgradeController.Reset(upgrades);
    upgrades->UpgradeDataUpdated.Subscribe(this, &Player::OnUpgradeDataUpdated);
}

// The cast doubles as the filter: another kind of upgrade, or a null pointer, yields nullptr and
// changes nothing.
void Player::OnUpgradeDataUpdated(UpgradeData* upgrade) {
    // A new speed level comes with the capacity of the record (the capacity upgrade sets the
    // backpack itself); without a backpack there is nothing to set.
    if (dynamic_cast<PlayerSpeedUpgrade*>(upgrade) != nullptr && playerDB)
        SetBackpackCapacity(*this, playerDB->capacity);
}

void Player::StartMove() {
    isMove = true;
    // The factor is sent at the start of a drag and not during it, so a changed record reaches the
    // animations at the next StartMove.
    if (animatorEvents && playerDB)
        animatorEvents->ChangeSpeedMultiplierCallbackInvoke(playerDB->speedMultiplier);
}

void Player::Move(engine::Vector2 direction) {
    // Stick right is world +x and stick up is world +z, before the camera's heading is applied.
    engine::Vector3 d{direction.x, 0, direction.y};
    if (movementController) movementController->Move(d);
    // The blend is the length of the stick vector, whatever its direction: (0.6, 0.8) becomes
    // (0.6, 0, 0.8) and gives 1.
    if (animatorEvents) animatorEvents->UpdateMovementCallbackInvoke(d.Magnitude());
}

void Player::EndMove() {
    if (movementController) movementController->StopMove();
    // An explicit zero is needed, as the animations would otherwise keep the blend of the last
    // Move.
    if (animatorEvents) animatorEvents->UpdateMovementCallbackInvoke(0);
    isMove = false;
}

void Player::Unsubscribe() {
    if (BackpackStorageZone* zone = subscribedBackpack.Get()) {
        zone->ReceivedCallback().Unsubscribe(this, &Player::IsTransferingItemsCheck);
        zone->SentCallback().Unsubscribe(this, &Player::IsTransferingItemsCheck);
    }
    if (UpgradeController* upgrades = upgradeController.Get())
        upgrades->UpgradeDataUpdated.Unsubscribe(this, &Player::OnUpgradeDataUpdated);
    // The hub is handled last because its absence returns early; a removal placed after that
    // return would be skipped.
    GameEventSystem* hub = eventSystem.Get();
    if (hub == nullptr) return;
    hub->StartJoystickDragCallback.Unsubscribe(this, &Player::StartMove);
    hub->UpdateJoystickDragCallback.Unsubscribe(this, &Player::Move);
    hub->EndJoystickDragCallback.Unsubscribe(this, &Player::EndMove);
    hub->UpdateEndJoystickDragCallback.Unsubscribe(this, &Player::EndMove);
}

// The subscriptions were made with this object's address, so they must go before it does.
void Player::OnDestroy() {
    Unsubscribe();
}

void Player::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "rb", rb);
    engine::Visit(visitor, "backpack", backpack);
    engine::Visit(visitor, "interacter", interacter);
}

}  // namespace magicshop
