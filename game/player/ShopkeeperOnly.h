#pragma once
#include "engine/scene/GameObject.h"
#include "game/player/IInteracter.h"
#include "game/player/Player.h"

namespace magicshop {

// Stations' pick-up and drop zones serve the shopkeeper only. Customers take from shelves through
// their own transaction; a customer walking through a fireplace's pick-up zone or standing in a
// shelf's drop zone must neither fill its backpack with items it never asked for (it would then
// wait for ever) nor hand its goods back.
inline bool IsShopkeeper(IInteracter* interacter) {
    engine::GameObject* body = interacter ? interacter->CacheSceneObject() : nullptr;
    return body != nullptr && body->GetComponent<Player>() != nullptr;
}

}  // namespace magicshop
