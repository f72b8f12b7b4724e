/*
 * Hands the three level references to a field visitor, each under the string key that stored level
 * data has to use.
 */
#include "game/bootstrap/LevelObjects.h"

#include "game/customers/CashboxCoinStorage.h"
#include "game/customers/CashboxLogic.h"
#include "game/customers/NpcManager.h"

namespace magicshop {

void LevelObjects::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "player", player);
    engine::Visit(visitor, "cashboxLogic", cashboxLogic);
    engine::Visit(visitor, "npcManager", npcManager);
}

}  // namespace magicshop
