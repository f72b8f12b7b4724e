/*
 * Holds back the base sending routine until the joystick has rested long enough. The hub's drag
 * events set a flag and a release time, and SendRoutine polls both through IsStanding once per
 * frame. Init ties this object to the hub and OnDestroy unties it.
 */
#include "game/player/PlayerStorageInteracter.h"

#include "core/registry/MC.h"
#include "engine/scene/Time.h"

namespace magicshop {

void PlayerStorageInteracter::Init() {
    StorageZoneInteracter::Init();
    if (GameEventSystem* hub = eventSystem.Get()) {
        // Set up again: follow the hub once.
        hub->StartJoystickDragCallback.Unsubscribe(this, &PlayerStorageInteracter::HandleStartJoystickDrag);
        hub->EndJoystickDragCallback.Unsubscribe(this, &PlayerStorageInteracter::HandleEndJoystickDrag);
    }
    // Cleared before the lookup, so that when no hub is found the old one is not kept.
    eventSystem.Reset();
    if (!MC::Instance()->GetSingleComponent<GameEventSystem>(this, eventSystem)) return;
    GameEventSystem* hub = eventSystem.Get();
    hub->StartJoystickDragCallback.Subscribe(this, &PlayerStorageInteracter::HandleStartJoystickDrag);
    hub->EndJoystickDragCallback.Subscribe(this, &PlayerStorageInteracter::HandleEndJoystickDrag);
}

void PlayerStorageInteracter::OnDestroy() {
    GameEventSystem* hub = eventSystem.Get();
    if (hub == nullptr) return;
    hub->StartJoystickDragCallback.Unsubscribe(this, &PlayerStorageInteracter::HandleStartJoystickDrag);
    hub->EndJoystickDragCallback.Unsubscribe(this, &PlayerStorageInteracter::HandleEndJoystickDrag);
    eventSystem.Reset();
}

void PlayerStorageInteracter::HandleStartJoystickDrag() {
    isJoystickDragging = true;
}

void PlayerStorageInteracter::HandleEndJoystickDrag() {
    isJoystickDragging = false;
    // Must be the same real-time clock that IsStanding reads, as the two are subtracted.
    lastJoystickDragTime = engine::Time::RealtimeSinceStartup();
}

// The comparison is strict: with a required time of 0.5 and a release at 10.0, the player counts
// as standing after 10.5, not at it. Before the first drag the time runs from 0.
bool PlayerStorageInteracter::IsStanding() const {
    return !isJoystickDragging &&
           engine::Time::RealtimeSinceStartup() - lastJoystickDragTime > requiredStayingTime;
}

// Standing is tested before the base routine starts; this method does not test it again once
// sending runs.
engine::Routine PlayerStorageInteracter::SendRoutine(IResourceReceiver* receiver) {
    while (!IsStanding()) co_await engine::NextFrame();
    // Named before it is awaited (a GCC 12 fault with temporaries inside co_await).
    engine::Routine send = StorageZoneInteracter::SendRoutine(receiver);
    co_await send;
}

void PlayerStorageInteracter::Fields(engine::FieldVisitor& visitor) {
    StorageZoneInteracter::Fields(visitor);
    engine::Visit(visitor, "requiredStayingTime", requiredStayingTime);
}

}  // namespace magicshop
