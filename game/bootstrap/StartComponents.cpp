/*
 * Binds two component types to their scene names, so it has to run before a scene using those
 * names is loaded.
 */
#include "game/bootstrap/StartComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/bootstrap/GameStart.h"
#include "game/bootstrap/Level.h"

namespace magicshop {

void RegisterStartComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<GameStart>("GameStart");
    registry.Register<Level>("Level");
}

}  // namespace magicshop
