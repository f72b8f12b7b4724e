#pragma once
#include <map>
#include <memory>
#include <string>

#include "autopilot/Planner.h"
#include "autopilot/Sight.h"
#include "autopilot/Steering.h"
#include "engine/input/JoystickSource.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
class InputSystem;
class Transform;
}  // namespace engine

namespace magicshop::autopilot {

// The player bot. Before every frame it looks at the game (a full look every `lookEvery` frames,
// a person's reaction time; the player's own position every frame), keeps or changes its goal,
// and moves the stick towards it; a goal in the open shop is a press on the screen at the card's
// buy control, through the same input path as a finger. Its stick is a joystick source: plug it
// into the level's joystick ahead of the others.
class Autopilot {
public:
    struct Settings {
        int lookEvery = 6;
        Planner::Settings planner;
        Steering::Settings steering;
    };

    // `input` receives the presses; without one the bot never presses.
    Autopilot(engine::Scene& scene, engine::InputSystem* input);
    Autopilot(engine::Scene& scene, engine::InputSystem* input, Settings settings);

    std::shared_ptr<engine::JoystickSource> Stick() const;

    // Looks, plans and steers for the frame about to be stepped.
    void BeforeFrame();

    const Sight& LastSight() const { return sight_; }
    const Goal& CurrentGoal() const { return planner_.Current(); }
    // Goals taken up so far, by name.
    const std::map<std::string, int>& GoalsTaken() const { return goalsTaken_; }
    int Presses() const { return presses_; }

private:
    class StickSource;

    engine::Vector3 PlayerPosition();
    void Press(engine::Vector2 position);

    engine::Scene& scene_;
    engine::InputSystem* input_;
    Settings settings_;
    std::shared_ptr<StickSource> stick_;
    Planner planner_;
    Steering steering_;
    Sight sight_;
    engine::Ref<engine::Transform> player_;
    long frame_ = 0;
    bool meshSet_ = false;
    long lastGoal_ = 0;
    std::map<std::string, int> goalsTaken_;
    int presses_ = 0;
};

}  // namespace magicshop::autopilot
