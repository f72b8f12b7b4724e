#pragma once
#include <string_view>

namespace magicshop::app {

// The shop level (assets/levels/shop.scene.json) as it was when the program was built, so that
// the game starts without looking for its level file. Templates and configuration assets are
// still read from the asset folder.
std::string_view EmbeddedLevelText();
// How messages name the built-in level.
std::string_view EmbeddedLevelName();

}  // namespace magicshop::app
