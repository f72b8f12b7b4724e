#pragma once

namespace magicshop {

// The direction in which a sending helper searches its owner's items for one a receiver takes.
enum class FindResourceStrategyType { Backward = -1, Forward = 1 };

}  // namespace magicshop
