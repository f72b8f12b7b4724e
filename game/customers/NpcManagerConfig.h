#pragma once
#include <string>
#include <vector>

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

    // Brings the record to the nearest values the spawner can work with: no negative customer
    // count or pause, a longest pause not shorter than the shortest, a kind asked for at least
    // once and never more than the largest count below the smallest, at least one kind per list.
    // Returns the names of the fields it changed.
    std::vector<std::string> Correct();

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace magicshop
