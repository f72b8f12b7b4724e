#pragma once

namespace magicshop {

// Registers the core's component types under the names scene and template files use. Safe to
// call more than once.
void RegisterCoreComponents();

}  // namespace magicshop
