#include "game/bootstrap/JoystickListener.h"

#include "engine/base/Log.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void JoystickListener::Setup(GameEventSystem* hub) {
    eventSystem.Reset(hub);
    isSetuped = true;
}

void JoystickListener::FixedUpdate() {
    if (!isSetuped) return;
    engine::Joystick* stick = joystick.Get();
    if (!stick) {
        // A scene without its joystick: said once, not on every physics step.
        if (!reportedMissingJoystick_) {
            engine::Log::Warning("JoystickListener has no joystick; joystick events are not relayed");
            reportedMissingJoystick_ = true;
        }
        return;
    }
    // A hub that is gone has nobody to call; the listener still follows the stick, so that its
    // state is right should a hub be given again.
    GameEventSystem* hub = eventSystem.Get();

    engine::Vector2 direction = stick->Direction();
    if (direction.Magnitude() > joystickSensitivity) {
        if (!isDetectTouch) {
            if (hub) hub->HandleStartJoystickDrag();
            isDetectTouch = true;
        }
        if (hub) hub->HandleUpdateJoystickDrag(direction);
    } else if (isDetectTouch) {
        if (hub) hub->HandleEndJoystickDrag();
        isDetectTouch = false;
    } else {
        if (hub) hub->HandleUpdateEndJoystickDrag();
    }

    bool active = stick->isJoystickActive();
    if (active && !cachedJoystcikActivationStatus && hub) hub->HandleJoystickActivation();
    cachedJoystcikActivationStatus = active;
}

void JoystickListener::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "joystick", joystick);
    engine::Visit(visitor, "joystickSensitivity", joystickSensitivity);
}

}  // namespace magicshop
