#pragma once

namespace magicshop {

// Registers the tutorial components for scene and template files: "TutorialController" and
// "NavigateArrow". The steps register under their own names where they are defined. More than
// one call is harmless.
void RegisterTutorialComponents();

}  // namespace magicshop
