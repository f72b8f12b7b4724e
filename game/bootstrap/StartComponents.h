#pragma once

namespace magicshop {

// Registers the start sequence's components ("GameStart", "Level") under the names scene files
// use. Safe to call more than once.
void RegisterStartComponents();

}  // namespace magicshop
