#pragma once

namespace magicshop::app {

// Registers every component, asset and behaviour type of the engine and the game, so that the
// level and its assets can name them. Safe to call more than once.
void RegisterAllTypes();

}  // namespace magicshop::app
