/*
 * Enters the player component and its animator state behaviour in the engine's two registries,
 * under the names by which assets refer to them.
 */
#include "game/player/PlayerComponents.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimatorBehaviour.h"

namespace magicshop {

void RegisterPlayerComponents() {
    engine::ComponentRegistry::Instance().Register<Player>("Player");
    engine::StateMachineBehaviourRegistry::Instance().Register<PlayerAnimatorBehaviour>(
        "PlayerAnimatorBehaviour");
}

}  // namespace magicshop
