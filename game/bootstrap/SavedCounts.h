#pragma once
#include <string>
#include <vector>

#include "game/bootstrap/ProjectData.h"

namespace magicshop {

// Coin counts of a loaded game that cannot be right: a wallet or a cashbox below zero (a
// hand-edited file) would let the player owe coins and breaks every count that follows. They are
// set to 0; the result says what was changed, one sentence each, for the log or a tool.
std::vector<std::string> ClampNegativeCounts(ProjectData& data);

}  // namespace magicshop
