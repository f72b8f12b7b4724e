#pragma once
#include <span>
#include <vector>

#include "engine/base/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleEffectSettings.h"
#include "engine/scene/Component.h"

namespace engine {

class ParticleSystemUpdater;

// A particle emitter: cycles of `duration` seconds (repeated when looping) during which it emits
// `rateOverTime` particles per second plus its bursts, from its shape, with start values drawn
// from the settings' ranges; particles fall with gravity and die at the end of their lifetime.
// The scene's ParticleSystemUpdater simulates every enabled effect once a frame, with the scaled
// delta and a random source seeded from the scene's seed, so a run replays exactly.
//
// Play and Stop act on the effect and, with `withChildren`, on every effect in the objects below
// it. Play on an emitting effect changes nothing; after a stop it starts a new cycle (particles
// still alive stay). Stop ends emission; live particles finish their lives unless `clear`.
// Effects on inactive objects or disabled components do not play. Deactivating an effect's object
// stops and clears it; with playOnAwake it plays again whenever it is enabled.
//
// Particles live in a pool of `maxParticles` made at the first Play (and again only when that
// setting changes): no allocation while it runs. When the pool is full, new particles are skipped.
class ParticleEffect final : public Component {
public:
    ParticleEffect();
    ~ParticleEffect() override;

    void Fields(FieldVisitor& visitor) override;

    // Changes take effect from the next simulation step (the duration and bursts from the next
    // cycle on).
    ParticleEffectSettings& Settings() { return settings_; }
    const ParticleEffectSettings& Settings() const { return settings_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    // Removes the live particles; emission goes on if it was on.
    void Clear(bool withChildren = true);

    // Emitting, or still showing particles after a stop or after the last cycle of a one-shot.
    bool IsPlaying() const { return emitting_ || count_ > 0; }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return count_; }
    // Seconds into the current cycle.
    float CycleTime() const { return static_cast<float>(cycleTime_); }

    // The live particles, in no particular order (valid until the next simulation step).
    std::span<const Particle> Particles() const { return {particles_.data(), static_cast<size_t>(count_)}; }
    // Where a live particle is in the world, whatever the simulation space.
    Vector3 WorldPosition(const Particle& particle) const;

    // One simulation step; the ParticleSystemUpdater calls it every frame.
    void Simulate(float deltaTime, Random& random);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSystemUpdater;

    struct EmitterPose {
        bool world = false;
        Vector3 position{};
        Quaternion rotation{};
        Vector3 scale{1, 1, 1};
    };

    template <typename F>
    void ForEachEffect(bool withChildren, F&& action);
    void PlaySelf();
    void StopSelf(bool clear);
    void EnsurePool();
    void StartCycle();
    void Emit(int count, Random& random, const EmitterPose& pose);
    void EmitUntil(double cycleEnd, Random& random, const EmitterPose& pose);

    ParticleEffectSettings settings_;

    std::vector<Particle> particles_;  // the pool; the first count_ are alive
    int count_ = 0;
    std::vector<int> burstsFired_;  // per burst: how many of its cycles went off in this cycle
    bool emitting_ = false;
    double cycleTime_ = 0;
    double emissionDebt_ = 0;  // fractional particles owed by the rate

    ParticleSystemUpdater* updater_ = nullptr;
    int updaterIndex_ = -1;
};

}  // namespace engine
