#include "game/tutorials/TutorialComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/tutorials/NavigateArrow.h"
#include "game/tutorials/TutorialController.h"

namespace magicshop {

void RegisterTutorialComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<TutorialController>("TutorialController");
    registry.Register<NavigateArrow>("NavigateArrow");
}

}  // namespace magicshop
