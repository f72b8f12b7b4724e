#pragma once
#include "engine/scene/Ref.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/player/Player.h"

namespace magicshop {

// References to the level's main objects, authored with the level from its own children.
struct LevelObjects {
    // The first Player among the level's descendants.
    engine::Ref<Player> player;

    void Fields(engine::FieldVisitor& visitor) { engine::Visit(visitor, "player", player); }
};

}  // namespace magicshop
