#pragma once

namespace magicshop {

// Gives the backpack of `owner` (anything with a Backpack() that hands out the backpack zone or
// null) the capacity `capacity`. An owner type that carries no backpack has no capacity to set
// beyond the player record, so for it this does nothing; the step takes effect, unchanged, once
// the owner's type gains its Backpack().
template <typename Owner>
void SetBackpackCapacity(Owner& owner, int capacity) {
    if constexpr (requires { owner.Backpack(); }) {
        if (auto* backpack = owner.Backpack()) backpack->SetCapacity(capacity);
    }
}

}  // namespace magicshop
