#pragma once
#include "engine/scene/Ref.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/player/StorageZoneInteracter.h"

namespace magicshop {

// The player's interacter: it takes items like any carrier, but gives them to a storage only
// while the player stands still, that is once the joystick has been released for longer than
// requiredStayingTime seconds of real time.
class PlayerStorageInteracter : public StorageZoneInteracter {
public:
    // The base set-up, then follows the hub's joystick drag start and end.
    void Init() override;

    bool IsJoystickDragging() const { return isJoystickDragging; }
    double LastJoystickDragTime() const { return lastJoystickDragTime; }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor setting: seconds the joystick must have been released before sending starts.
    float requiredStayingTime = 0;

protected:
    // Waits, checking every frame, until the player stands still; then runs the base sending
    // routine to its end.
    engine::Routine SendRoutine(IResourceReceiver* receiver) override;
    void OnDestroy() override;

private:
    void HandleStartJoystickDrag();
    void HandleEndJoystickDrag();
    bool IsStanding() const;

    // Real time since app start at the last joystick release.
    double lastJoystickDragTime = 0;
    bool isJoystickDragging = false;
    engine::Ref<GameEventSystem> eventSystem;
};

}  // namespace magicshop
