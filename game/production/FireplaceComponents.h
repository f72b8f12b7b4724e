#pragma once

namespace magicshop {

// Registers the fireplace components for scene and template files: "Fireplace",
// "FireplaceBuildingLogic" and "FireplaceEffectsSubscriber". More than one call is harmless.
void RegisterFireplaceComponents();

}  // namespace magicshop
