#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class ParticleEffect;

// Simulates the scene's enabled particle effects once a frame with the scaled delta, in the
// systems' Update phase. Effects join when enabled and leave when disabled; effects enabled
// before the system was added join at its first update. Without this system, effects stand still.
//
// Randomness: its own stream, seeded from the scene's seed (and re-seeded when that changes).
// Drawing particles from the game's stream would make every spark shift the game's later draws;
// this way a run is still the same for the same seed, and effects do not change gameplay.
class ParticleSystemUpdater final : public SceneSystem {
public:
    void Update(Scene& scene, float deltaTime) override;

    size_t EffectCount() const { return count_; }

private:
    friend class ParticleEffect;
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    void Compact();

    std::vector<ParticleEffect*> effects_;  // in the order they joined; removed ones are null until compacted
    size_t count_ = 0;
    bool adopted_ = false;
    bool iterating_ = false;
    bool holes_ = false;
    Random random_;
    bool seeded_ = false;
    std::uint64_t seededFrom_ = 0;
};

}  // namespace engine
