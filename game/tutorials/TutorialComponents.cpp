/*
 * Ties the tutorial component types to the names by which scene and template files refer to them,
 * in one pass over the shared registry.
 */
#include "game/tutorials/TutorialComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/tutorials/BuildTutorial.h"
#include "game/tutorials/InteractionTutorial.h"
#include "game/tutorials/MovementTutorial.h"
#include "game/tutorials/NavigateArrow.h"
#include "game/tutorials/TutorialController.h"
#include "game/tutorials/TutorialJoystickHandler.h"
#include "game/tutorials/UpgradeTutorial.h"

namespace magicshop {

void RegisterTutorialComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // The strings are what the files use, so a renamed class keeps its string unless the files
    // change too. A new component type needs its own line here.
    registry.Register<TutorialController>("TutorialController");
    registry.Register<NavigateArrow>("NavigateArrow");
    registry.Register<MovementTutorial>("MovementTutorial");
    registry.Register<InteractionTutorial>("InteractionTutorial");
    registry.Register<BuildTutorial>("BuildTutorial");
    registry.Register<UpgradeTutorial>("UpgradeTutorial");
    registry.Register<TutorialJoystickHandler>("TutorialJoystickHandler");
}

}  // namespace magicshop
