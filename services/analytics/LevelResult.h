/*
 * Names the two ways a level can end.
 */
#pragma once

namespace magicshop {

enum class LevelResult : int { Win = 0, Lose = 1 };

}  // namespace magicshop
