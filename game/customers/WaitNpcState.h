#pragma once
#include "game/customers/INpcState.h"

namespace magicshop {

// A customer standing and doing nothing. Kept with the other states; no step enters it.
class WaitNpcState : public INpcState {};

}  // namespace magicshop
