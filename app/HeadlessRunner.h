#pragma once
#include "app/CommandLine.h"

namespace magicshop::app {

// Runs the game without a window on a virtual clock: every frame is exactly the fixed delta
// of game time, stepped as fast as the machine allows, until --frames or --seconds is reached
// or SIGINT/SIGTERM arrives. Returns the exit status.
int RunHeadless(const AppOptions& options);

}  // namespace magicshop::app
