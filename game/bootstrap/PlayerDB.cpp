/*
 * Passes the saved player fields to a visitor; coinsArriving is left out, since coins already
 * includes those still flying.
 */
#include "game/bootstrap/PlayerDB.h"

namespace magicshop {

void PlayerDB::Fields(engine::FieldVisitor& visitor) {
    Visit(visitor, "speed", speed);
    Visit(visitor, "rotateSpeed", rotateSpeed);
    Visit(visitor, "speedMultiplier", speedMultiplier);
    Visit(visitor, "capacity", capacity);
    Visit(visitor, "coins", coins);
    Visit(visitor, "storedResourceAmounts", storedResourceAmounts);
}

}  // namespace magicshop
