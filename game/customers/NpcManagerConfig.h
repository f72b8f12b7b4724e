#pragma once
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// How many customers may be in the shop at once, how often they come and how much they ask for.
// Editor data; the customer capacity upgrade replaces the whole record level by level.
class NpcManagerConfig {
public:
    // Customers allowed in the shop at once.
    int maxNpcCount = 0;
    // Shortest and longest pause between two spawn attempts, in seconds.
    float minSpawnTime = 0;
    float maxSpawnTime = 0;
    // Smallest and largest count of one kind on a shopping list.
    int minResourcesAmount = 0;
    int maxResourcesAmount = 0;
    // The number of kinds a shopping list is cut down towards.
    int maxNeededResourcesTypesAmount = 0;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
