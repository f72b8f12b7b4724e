/*
 * Passes the saved fields to a visitor under fixed keys; the two run-time tables are not visited,
 * so saving skips them.
 */
#include "game/bootstrap/LevelDB.h"

namespace magicshop {

void LevelDB::Fields(engine::FieldVisitor& visitor) {
    Visit(visitor, "currentIndex", currentIndex);
    Visit(visitor, "buildingsDataDictionary", buildingsDataDictionary);
    Visit(visitor, "deliveryZonesData", deliveryZonesData);
    Visit(visitor, "storageZonesData", storageZonesData);
    Visit(visitor, "cashboxCoins", cashboxCoins);
}

}  // namespace magicshop
