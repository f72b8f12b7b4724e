/*
 * Enters the fireplace components in the component registry under the names that scene and
 * template files use, so a renamed class must still be registered under its old string.
 */
#include "game/production/FireplaceComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/production/Fireplace.h"
#include "game/production/FireplaceBuildingLogic.h"
#include "game/production/FireplaceEffectsSubscriber.h"

namespace magicshop {

void RegisterFireplaceComponents() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    components.Register<Fireplace>("Fireplace");
    components.Register<FireplaceBuildingLogic>("FireplaceBuildingLogic");
    components.Register<FireplaceEffectsSubscriber>("FireplaceEffectsSubscriber");
}

}  // namespace magicshop
