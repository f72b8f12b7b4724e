#pragma once
#include "engine/scene/Ref.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "game/player/Player.h"

namespace magicshop {

class CashboxLogic;
class NpcManager;

// References to the level's main objects, authored with the level from its own children.
struct LevelObjects {
    // The first Player among the level's descendants.
    engine::Ref<Player> player;
    // The first CashboxLogic among the level's descendants; the cashbox queue reads it.
    engine::Ref<CashboxLogic> cashboxLogic;
    // The customer manager of the scene.
    engine::Ref<NpcManager> npcManager;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
