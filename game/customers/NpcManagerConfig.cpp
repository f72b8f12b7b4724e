#include "game/customers/NpcManagerConfig.h"

namespace magicshop {

void NpcManagerConfig::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "maxNpcCount", maxNpcCount);
    engine::Visit(visitor, "minSpawnTime", minSpawnTime);
    engine::Visit(visitor, "maxSpawnTime", maxSpawnTime);
    engine::Visit(visitor, "minResourcesAmount", minResourcesAmount);
    engine::Visit(visitor, "maxResourcesAmount", maxResourcesAmount);
    engine::Visit(visitor, "maxNeededResourcesTypesAmount", maxNeededResourcesTypesAmount);
}

}  // namespace magicshop
