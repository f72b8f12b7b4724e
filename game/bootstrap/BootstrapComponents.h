#pragma once

namespace magicshop {

// Registers the bootstrap's component types ("GameEventSystem", "LocalDB") under the names scene
// and template files use. Safe to call more than once.
void RegisterBootstrapComponents();

}  // namespace magicshop
