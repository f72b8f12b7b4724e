#pragma once

namespace magicshop {

// Registers the player's types for scene files and animator controller assets: the "Player"
// component and the "PlayerAnimatorBehaviour" state behaviour. Safe to call more than once.
void RegisterPlayerComponents();

}  // namespace magicshop
