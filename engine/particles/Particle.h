#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// One live particle, as a renderer draws it. Position and velocity are in the effect's
// simulation space (see ParticleEffectSettings::simulationSpace).
struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color{};

    // 0 at birth, 1 at death.
    float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

}  // namespace engine
