/*
 * Binds the type name used in files to the ParticleEffect class through the shared
 * ComponentRegistry.
 */
#include "engine/particles/ParticleRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/particles/ParticleEffect.h"

namespace engine {

void RegisterParticleTypes() {
    ComponentRegistry::Instance().Register<ParticleEffect>("ParticleEffect");
}

}  // namespace engine
