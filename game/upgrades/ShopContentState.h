#pragma once

namespace magicshop {

// What a shop item shows: the upgrade is not registered yet, the wallet is too small, it can be
// bought with coins, it can be bought by watching a rewarded advertisement, or it is maxed out.
enum class ShopContentState { Unavaliable = 0, NotEnough = 1, Avaliable = 2, Ad = 3, Max = 4 };

}  // namespace magicshop
