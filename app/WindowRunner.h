#pragma once
#include "app/CommandLine.h"

namespace magicshop::app {

// Runs the game in an SDL2 window with an OpenGL 3.3 core context, at the frame rate the game
// asks for (60 per second unless set): the world through the main camera, then the screen
// interface and the on-screen joystick through Dear ImGui. Mouse and touch drags and WASD or the
// arrow keys move the joystick; interface buttons are clicked through the engine's input system.
//
// Losing focus or being minimised raises app pause (resume when it comes back; a minimised game
// does not run); closing the window raises pause before quit. Without a display it says how to
// run headless or under Xvfb and returns 1. A run that cannot start (an unwritable data
// directory, no OpenGL 3.3) says why on standard error and in a message box, and returns 1; the
// box waits for the player, or, in a run given --seconds or --frames, at most that long.
// Returns the exit status.
int RunWindow(const AppOptions& options);

}  // namespace magicshop::app
