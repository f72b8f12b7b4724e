#include "game/bootstrap/Level.h"

#include "core/registry/MC.h"
#include "engine/base/Log.h"

namespace magicshop {

void Level::Setup() {
    MC::Instance()->Add<Level>(this, SetMode::None);
    if (Player* player = levelObjects.player.Get()) {
        player->Setup();
    } else {
        engine::Log::Warning("Level has no player; nothing will move");
    }
}

void Level::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "levelObjects", levelObjects);
}

}  // namespace magicshop
