#pragma once

namespace magicshop {

// Registers the tutorial components for scene and template files under their class names:
// "TutorialController", "NavigateArrow", the steps "MovementTutorial", "InteractionTutorial",
// "BuildTutorial" and "UpgradeTutorial", and the joystick hand "TutorialJoystickHandler". More
// than one call is harmless.
void RegisterTutorialComponents();

}  // namespace magicshop
