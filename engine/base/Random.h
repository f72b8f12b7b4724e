#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Vector3.h"

namespace engine {

// The one seeded random source of a run. The same seed and the same calls give the same values
// on every machine (the distributions are computed here, not by the standard library).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t SeedValue() const { return seed_; }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value();
    // A point inside the sphere of radius 1.
    Vector3 InsideUnitSphere();

    // The run's shared source, used by game code; the app seeds it.
    static Random& Shared();

private:
    std::uint64_t Next();
    std::uint64_t seed_ = 1;
    std::uint64_t state_[4]{};
};

}  // namespace engine
