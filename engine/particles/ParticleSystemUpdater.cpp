/*
 * Steps the registered effects in joining order, all drawing from one random stream, so that order
 * decides which numbers each effect gets. Each effect stores its own index in the list, which lets
 * Remove find it without a search. A removal during the step only leaves a null, and the list is
 * closed up afterwards.
 */
#include "engine/particles/ParticleSystemUpdater.h"

#include "engine/particles/ParticleEffect.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Keeps the particle stream apart from the game's stream of the same seed.
constexpr std::uint64_t kStreamSalt = 0x7061727469636c65ULL;  // "particle"
}  // namespace

void ParticleSystemUpdater::Update(Scene& scene, float deltaTime) {
    const std::uint64_t seed = scene.GetRandom().SeedValue();
    if (!seeded_ || seed != seededFrom_) {
        random_.Seed(seed ^ kStreamSalt);
        seededFrom_ = seed;
        seeded_ = true;
    }
    if (!adopted_) {
        adopted_ = true;
        // Add ignores effects that have already joined, so none is listed twice.
        for (ParticleEffect* effect : scene.FindObjectsOfType<ParticleEffect>())
            if (effect->IsActiveAndEnabled()) Add(*effect);
    }
    iterating_ = true;
    // Indexing, unlike iterators, stays valid if Add grows the list during the step.
    for (size_t i = 0; i < effects_.size(); ++i)
        if (ParticleEffect* effect = effects_[i]) effect->Simulate(deltaTime, random_);
    iterating_ = false;
    if (holes_) Compact();
}

void ParticleSystemUpdater::Add(ParticleEffect& effect) {
    if (effect.updater_ != nullptr) return;
    effect.updater_ = this;
    effect.updaterIndex_ = static_cast<int>(effects_.size());
    effects_.push_back(&effect);
    ++count_;
}

void ParticleSystemUpdater::Remove(ParticleEffect& effect) {
    if (effect.updater_ != this) return;
    effects_[static_cast<size_t>(effect.updaterIndex_)] = nullptr;
    effect.updater_ = nullptr;
    effect.updaterIndex_ = -1;
    --count_;
    holes_ = true;
    if (!iterating_) Compact();
}

void ParticleSystemUpdater::Compact() {
    size_t kept = 0;
    // Closing up in place works because kept never passes the read position; the order survives.
    for (ParticleEffect* effect : effects_) {
        if (effect == nullptr) continue;
        effect->updaterIndex_ = static_cast<int>(kept);
        effects_[kept++] = effect;
    }
    effects_.resize(kept);
    holes_ = false;
}

}  // namespace engine
