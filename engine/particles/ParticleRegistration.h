#pragma once

namespace engine {

// Registers the "ParticleEffect" component for scene and template files. Called (more than once
// is harmless) before loading files.
void RegisterParticleTypes();

}  // namespace engine
