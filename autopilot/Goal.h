#pragma once
#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace magicshop::autopilot {

// What the player sets out to do next, as a person would put it.
enum class GoalKind {
    Wait,          // nothing worth doing: stand where it is
    FollowArrow,   // walk to what the tutorial's arrow points at
    Stock,         // carry items onto a shelf that wants them
    PickUp,        // take items from a station's output
    Trash,         // throw away items no shelf takes
    CollectCoins,  // take the coins lying at the cashbox
    Serve,         // stand at the cashbox while customers queue
    PaySite,       // pay coins into the open building site
    VisitShop,     // walk into the upgrade shop
    Buy,           // press a card's buy control in the open shop
    CloseShop,     // press the open shop's close control, done with it
};

const char* GoalName(GoalKind kind);

struct Goal {
    GoalKind kind = GoalKind::Wait;
    int placeId = 0;  // the place's id (0: none)
    engine::Vector3 place;
    // Buy, CloseShop: where to press on the screen.
    std::optional<engine::Vector2> press;
    // Why, for logs and tests.
    std::string reason;
};

}  // namespace magicshop::autopilot
