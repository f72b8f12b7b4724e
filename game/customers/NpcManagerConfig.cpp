/*
 * Raises out-of-range spawn settings to their lowest usable values and reports which ones changed,
 * so that NpcManager can warn about them.
 */
#include "game/customers/NpcManagerConfig.h"

namespace magicshop {

std::vector<std::string> NpcManagerConfig::Correct() {
    std::vector<std::string> changed;
    auto atLeast = [&changed](auto& field, auto lowest, const char* name) {
        if (field < lowest) {
            field = lowest;
            changed.emplace_back(name);
        }
    };
    // Zero is valid and simply admits nobody.
    atLeast(maxNpcCount, 0, "maxNpcCount");
    atLeast(minSpawnTime, 0.0f, "minSpawnTime");
    // Each minimum is corrected before the maximum that is compared with it. A range of -2 to -1
    // becomes 0 to 0, and both names are reported; the other order would leave the maximum at -1.
    atLeast(maxSpawnTime, minSpawnTime, "maxSpawnTime");
    atLeast(minResourcesAmount, 1, "minResourcesAmount");
    atLeast(maxResourcesAmount, minResourcesAmount, "maxResourcesAmount");
    atLeast(maxNeededResourcesTypesAmount, 1, "maxNeededResourcesTypesAmount");
    return changed;
}

void NpcManagerConfig::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "maxNpcCount", maxNpcCount);
    engine::Visit(visitor, "minSpawnTime", minSpawnTime);
    engine::Visit(visitor, "maxSpawnTime", maxSpawnTime);
    engine::Visit(visitor, "minResourcesAmount", minResourcesAmount);
    engine::Visit(visitor, "maxResourcesAmount", maxResourcesAmount);
    engine::Visit(visitor, "maxNeededResourcesTypesAmount", maxNeededResourcesTypesAmount);
}

}  // namespace magicshop
