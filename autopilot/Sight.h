#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace magicshop::autopilot {

// A place on the floor that holds items: a station's output, a shelf, the trash can.
struct SeenStock {
    int id = 0;  // the zone's object id, stable for the place
    engine::Vector3 position;
    std::vector<std::string> kinds;  // kinds it takes (shelves) or holds (outputs)
    int count = 0;
    int capacity = 0;
    bool trash = false;
};

// The open building site and the coins it still misses.
struct SeenSite {
    int id = 0;
    engine::Vector3 position;
    int missingCoins = 0;
};

// The coin stack at the cashbox and how many coins lie on it.
struct SeenCoins {
    engine::Vector3 position;
    int count = 0;
};

// Where the player stands to serve the customers queued at the cashbox.
struct SeenCounter {
    engine::Vector3 position;
    int waiting = 0;  // customers queued there
};

// One item of the open upgrade shop as its card shows it.
struct SeenShopItem {
    enum class State { Locked, TooDear, Buyable, Ad, Max };
    std::string name;
    State state = State::Locked;
    int cost = 0;
    int level = 0;
    engine::Vector2 button;  // screen pixels of the buy control's centre
};

// Everything the autopilot knows of one moment of the game: what a person sees on the screen.
// Built from the scene by Eyes, read by the Planner; it holds no pointers into the scene.
struct Sight {
    double time = 0;  // game seconds
    bool hasPlayer = false;
    engine::Vector3 player;
    float cameraYaw = 0;  // degrees: the stick's "up" points this way on the floor

    int wallet = 0;
    std::map<std::string, int> carried;
    int carriedTotal = 0;
    int carryCapacity = 0;

    std::optional<SeenSite> site;
    std::vector<SeenStock> outputs;  // where items are picked up
    std::vector<SeenStock> shelves;  // where items are dropped (the trash can among them)
    std::optional<SeenCoins> coins;
    std::vector<SeenCounter> counters;

    // The tutorial's arrow and the step it belongs to.
    bool arrowShown = false;
    engine::Vector3 arrowTarget;
    bool tutorialRunning = false;
    int tutorialStep = 0;

    std::optional<engine::Vector3> shopEntrance;
    bool shopOpen = false;
    std::vector<SeenShopItem> shopItems;
    // The open shop's close control (screen pixels of its centre), while it is shown.
    std::optional<engine::Vector2> shopClose;
};

}  // namespace magicshop::autopilot
