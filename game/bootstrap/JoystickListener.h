#pragma once
#include "engine/input/Joystick.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/GameEventSystem.h"

namespace magicshop {

// Turns the on-screen joystick's state into the hub's joystick events, every physics step once
// it has its hub: the start of a drag, the drag direction on every step of it, the end of the
// drag once, a resting update on every other step, and the moment the stick is pressed.
class JoystickListener : public engine::Component {
public:
    JoystickListener() { RequestFrameCalls(kFixedUpdate); }

    // Stores the hub; from the next physics step on, events flow.
    void Setup(GameEventSystem* hub);

    // Editor settings.
    engine::Ref<engine::Joystick> joystick;
    // The direction length above which the stick counts as dragged; a stick pushed exactly this
    // far rests.
    float joystickSensitivity = 0.1f;

    // State.
    bool isDetectTouch = false;                   // a drag is in progress
    bool isSetuped = false;                       // the listener has its hub; nothing is read before
    bool cachedJoystcikActivationStatus = false;  // the pressed state seen at the previous step
    engine::Ref<GameEventSystem> eventSystem;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void FixedUpdate() override;

private:
    bool reportedMissingJoystick_ = false;
};

}  // namespace magicshop
