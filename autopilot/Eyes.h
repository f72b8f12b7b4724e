#pragma once
#include "autopilot/Sight.h"

namespace engine {
class Scene;
}

namespace magicshop::autopilot {

// Reads the scene as a player reads the screen: the stations, zones and sites standing in the
// level, the HUD's counts, the tutorial's arrow and the open shop with its cards. Read-only: it
// never calls an operation that changes the game.
class Eyes {
public:
    static Sight Look(engine::Scene& scene);
};

}  // namespace magicshop::autopilot
