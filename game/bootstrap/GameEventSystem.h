#pragma once
#include <string>

#include "core/registry/ISingleComponent.h"
#include "engine/base/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace magicshop {

// The game event hub: joystick input relayed by the joystick listener, tutorial progress and
// finished buildings, announced without the announcer knowing who listens. Subscribers are called
// in the order they subscribed, before the raise returns; a raise calls those present when it
// began. Registers itself (replacing any earlier hub) when created.
class GameEventSystem : public engine::Component, public ISingleComponent {
public:
    GameEventSystem() { RequestFrameCalls(0); }

    engine::Event<> StartJoystickDragCallback;
    // The drag direction, of length at most 1; every physics step of a drag.
    engine::Event<engine::Vector2> UpdateJoystickDragCallback;
    engine::Event<> EndJoystickDragCallback;
    // Every physics step while the stick rests.
    engine::Event<> UpdateEndJoystickDragCallback;
    engine::Event<> JoystickActivated;
    engine::Event<> TutorialStartCallback;
    // The completed step's saved index (before it advances) and its scene object's name.
    engine::Event<int, const std::string&> TutorialPartCompleteCallback;
    engine::Event<> TutorialCompleteCallback;
    // The finished building controller's scene object's name.
    engine::Event<const std::string&> BuiltCompletedCallback;

    void HandleStartJoystickDrag() { StartJoystickDragCallback.Invoke(); }
    void HandleUpdateJoystickDrag(engine::Vector2 direction) { UpdateJoystickDragCallback.Invoke(direction); }
    void HandleEndJoystickDrag() { EndJoystickDragCallback.Invoke(); }
    void HandleUpdateEndJoystickDrag() { UpdateEndJoystickDragCallback.Invoke(); }
    void HandleJoystickActivation() { JoystickActivated.Invoke(); }
    void HandleTutorialStart() { TutorialStartCallback.Invoke(); }
    void HandleTutorialPartComplete(int index, const std::string& name) {
        TutorialPartCompleteCallback.Invoke(index, name);
    }
    void HandleTutorialComplete() { TutorialCompleteCallback.Invoke(); }
    void HandleBuiltComplete(const std::string& name) { BuiltCompletedCallback.Invoke(name); }

protected:
    void Awake() override;
};

}  // namespace magicshop
