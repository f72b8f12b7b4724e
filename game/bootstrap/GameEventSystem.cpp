/*
 * Puts the hub in the mediator, where GameStart looks it up.
 */
#include "game/bootstrap/GameEventSystem.h"

#include "core/registry/MC.h"

namespace magicshop {

void GameEventSystem::Awake() {
    MC::Instance()->Add<GameEventSystem>(this, SetMode::Force);
}

}  // namespace magicshop
