#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/JoystickListener.h"
#include "game/bootstrap/Level.h"

namespace magicshop {

// Runs the start sequence once, when the scene starts: loads the saved game, connects the
// joystick listener to the event hub, sets the level up and applies the saved upgrade levels,
// then starts the coin and carried-items counters, analytics and advertising, in that order.
// From then on the game runs from the joystick relay, physics and the timed routines of its parts.
class GameStart : public engine::Component {
public:
    GameStart() { RequestFrameCalls(0); }

    // Editor settings: the scene's level and joystick listener.
    engine::Ref<Level> level;
    engine::Ref<JoystickListener> joystickListener;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void InitData();
    void InitLevelControllers(GameEventSystem* eventSystem);
    void InitLevel();
    void InitUI();
    void InitAnalytics();
    void InitAd();
};

}  // namespace magicshop
