#pragma once

namespace magicshop {

// The two views of the screen interface.
enum class UIState { Game = 0, Shop = 1 };

}  // namespace magicshop
