/*
 * Fills the shared component registry with the event hub and saved-data types, which GameStart
 * later looks up through the mediator.
 */
#include "game/bootstrap/BootstrapComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/bootstrap/GameEventSystem.h"
#include "game/bootstrap/LocalDB.h"

namespace magicshop {

void RegisterBootstrapComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<GameEventSystem>("GameEventSystem");
    registry.Register<LocalDB>("LocalDB");
}

}  // namespace magicshop
