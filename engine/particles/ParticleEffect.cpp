/*
 * Runs a pooled particle emitter: starting it sizes the pool and opens a cycle, and each Simulate
 * call ages and moves the live particles, then emits new ones. Simulate splits the step at cycle
 * ends and hands each stretch to EmitUntil, which works out how many particles are due and has
 * Emit fill pool slots. The first count_ entries of the pool are the living ones, and killing,
 * clearing and emitting keep that true. Since emission comes last, newborns first age and move in
 * the next step.
 */
#include "engine/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would make the emission loop spin; such durations are lifted to it.
constexpr double kShortestCycle = 1e-3;

// A constant range takes no number from the random source, so turning a constant into a spread
// shifts the later draws.
float Draw(const ParticleRange& range, Random& random) {
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

Color Draw(const ParticleColorRange& range, Random& random) {
    return range.min == range.max ? range.min : Color::Lerp(range.min, range.max, random.Value());
}

// A point in the unit disc of the x-z plane.
void PointInDisc(Random& random, float& x, float& z) {
    do {
        x = random.Range(-1.0f, 1.0f);
        z = random.Range(-1.0f, 1.0f);
    } while (x * x + z * z > 1.0f);
}

Vector3 RandomDirection(Random& random) {
    Vector3 d = random.InsideUnitSphere().Normalized();
    return d == Vector3::Zero() ? Vector3::Up() : d;
}

}  // namespace

ParticleEffect::ParticleEffect() {
    // Simulated by the ParticleSystemUpdater, not by frame calls.
    RequestFrameCalls(0);
}

ParticleEffect::~ParticleEffect() {
    if (updater_ != nullptr) updater_->Remove(*this);
}

void ParticleEffect::Fields(FieldVisitor& v) {
    settings_.Fields(v);
}

void ParticleEffect::OnEnable() {
    if (auto* updater = GetScene().GetSystem<ParticleSystemUpdater>()) updater->Add(*this);
    if (settings_.playOnAwake) PlaySelf();
}

void ParticleEffect::OnDisable() {
    StopSelf(true);
    if (updater_ != nullptr) updater_->Remove(*this);
}

template <typename F>
void ParticleEffect::ForEachEffect(bool withChildren, F&& action) {
    // Other effects on this same object are not visited, only those on objects below it. The
    // action runs while child and component lists are being walked, so it must not change them.
    action(*this);
    if (!withChildren) return;
    // Depth first through the objects below this one; no allocation.
    struct Walk {
        static void Below(Transform& parent, F& act) {
            for (Transform* child : parent.Children()) {
                for (const auto& component : child->GetGameObject().Components())
                    if (auto* effect = dynamic_cast<ParticleEffect*>(component.get()))
                        if (!effect->IsDestroyed()) act(*effect);
                Below(*child, act);
            }
        }
    };
    Walk::Below(GetTransform(), action);
}

void ParticleEffect::Play(bool withChildren) {
    ForEachEffect(withChildren, [](ParticleEffect& e) { e.PlaySelf(); });
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    ForEachEffect(withChildren, [clear](ParticleEffect& e) { e.StopSelf(clear); });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEachEffect(withChildren, [](ParticleEffect& e) { e.count_ = 0; });
}

void ParticleEffect::PlaySelf() {
    if (emitting_ || !IsActiveAndEnabled()) return;
    EnsurePool();
    emitting_ = true;
    StartCycle();
}

void ParticleEffect::StopSelf(bool clear) {
    emitting_ = false;
    if (clear) count_ = 0;
}

void ParticleEffect::StartCycle() {
    cycleTime_ = 0;
    emissionDebt_ = 0;
    burstsFired_.assign(settings_.bursts.size(), 0);
}

void ParticleEffect::EnsurePool() {
    // A negative maximum counts as zero. Shrinking cuts from the end: with 350 alive and a new
    // maximum of 200, the first 200 stay.
    size_t capacity = static_cast<size_t>(std::max(0, settings_.maxParticles));
    if (particles_.size() == capacity) return;
    particles_.resize(capacity);
    particles_.shrink_to_fit();
    count_ = std::min(count_, static_cast<int>(capacity));
}

Vector3 ParticleEffect::WorldPosition(const Particle& particle) const {
    if (settings_.simulationSpace == ParticleSimulationSpace::World) return particle.position;
    return GetTransform().TransformPoint(particle.position);
}

void ParticleEffect::Simulate(float deltaTime, Random& random) {
    if (count_ == 0 && !emitting_) return;
    EnsurePool();
    const Transform& transform = GetTransform();
    EmitterPose pose;
    pose.world = settings_.simulationSpace == ParticleSimulationSpace::World;
    Vector3 gravityStep = Vector3{0, -kGravity * settings_.gravityModifier, 0} * deltaTime;
    if (pose.world) {
        pose.position = transform.Position();
        pose.rotation = transform.Rotation();
        pose.scale = transform.LossyScale();
    } else if (settings_.gravityModifier != 0) {
        // Local velocities are in the effect's axes, so world-down gravity is turned into them.
        gravityStep = transform.InverseTransformDirection(gravityStep);
    }

    // Age and move the living; the dead are replaced by the last living one.
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap and i stays put, so the moved one is aged in
            // this step too: with 5 alive and slot 1 dying, slot 4 is copied to slot 1, which is
            // looked at again.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity += gravityStep;
        p.position += p.velocity * deltaTime;
        ++i;
    }

    if (!emitting_) return;
    // A step may cross cycle ends. When looping with a duration of 5, a cycle time of 4.9 and a
    // delta of 0.3, emission runs to 5, then a new cycle runs to 0.2. Landing exactly on the end
    // also opens the next cycle, firing its bursts at time 0.
    double end = cycleTime_ + deltaTime;
    for (;;) {
        const double duration = std::max<double>(settings_.duration, kShortestCycle);
        if (end < duration) {
            EmitUntil(end, random, pose);
            cycleTime_ = end;
            return;
        }
        EmitUntil(duration, random, pose);
        if (!settings_.looping) {
            cycleTime_ = duration;
            emitting_ = false;
            return;
        }
        end -= duration;
        const double debt = emissionDebt_;
        StartCycle();
        emissionDebt_ = debt;  // the rate runs on across cycles
    }
}

// Emits what the rate and the bursts owe between cycleTime_ and `cycleEnd`, and moves to it.
void ParticleEffect::EmitUntil(double cycleEnd, Random& random, const EmitterPose& pose) {
    if (burstsFired_.size() != settings_.bursts.size()) burstsFired_.resize(settings_.bursts.size(), 0);
    for (size_t b = 0; b < settings_.bursts.size(); ++b) {
        const ParticleBurst& burst = settings_.bursts[b];
        int& fired = burstsFired_[b];
        // Due times are compared with the cycle clock, so a long step catches up: time 1, interval
        // 0.5 and 3 cycles, stepped from 0.9 to 1.6, fires twice. Bursts due after the cycle's end
        // never fire.
        while (fired < burst.cycles && burst.time + static_cast<double>(fired) * burst.interval <= cycleEnd) {
            ++fired;
            Emit(burst.count, random, pose);
        }
    }
    if (settings_.rateOverTime > 0 && cycleEnd > cycleTime_) {
        // Fractions carry over: at 10 per second and steps of 0.016 s the debt grows by 0.16, and
        // the seventh step reaches 1.12, emitting one and keeping 0.12.
        emissionDebt_ += static_cast<double>(settings_.rateOverTime) * (cycleEnd - cycleTime_);
        double whole = std::floor(emissionDebt_);
        emissionDebt_ -= whole;
        // More than the pool holds would be skipped anyway.
        Emit(static_cast<int>(std::min(whole, static_cast<double>(particles_.size()))), random, pose);
    }
    cycleTime_ = cycleEnd;
}

void ParticleEffect::Emit(int count, Random& random, const EmitterPose& pose) {
    const ParticleShape& shape = settings_.shape;
    for (int k = 0; k < count; ++k) {
        if (count_ >= static_cast<int>(particles_.size())) return;
        Vector3 position{};
        Vector3 direction = Vector3::Up();
        switch (shape.type) {
            case ParticleShapeType::Point:
                direction = RandomDirection(random);
                break;
            case ParticleShapeType::Sphere: {
                Vector3 inside = random.InsideUnitSphere();
                position = inside * shape.radius;
                direction = inside.Normalized();
                if (direction == Vector3::Zero()) direction = RandomDirection(random);
                break;
            }
            case ParticleShapeType::Cone: {
                float x = 0, z = 0;
                PointInDisc(random, x, z);
                position = Vector3{x * shape.radius, 0, z * shape.radius};
                float r = std::sqrt(x * x + z * z);
                // Tilt grows with the distance from the centre: at r = 0.5 and angle 25 it is 12.5
                // degrees. Dividing the sine by r gives the direction unit length, and the guard
                // avoids a division by zero at the centre.
                float tilt = shape.angle * Mathf::Deg2Rad * r;
                float s = r > 1e-6f ? std::sin(tilt) / r : 0.0f;
                direction = Vector3{x * s, std::cos(tilt), z * s};
                break;
            }
        }
        // The slot may hold a dead particle's values, so each field is set. The order of the draws
        // fixes the random sequence; changing it changes replays.
        Particle& p = particles_[static_cast<size_t>(count_++)];
        p.age = 0;
        p.lifetime = Draw(settings_.startLifetime, random);
        const float speed = Draw(settings_.startSpeed, random);
        p.size = Draw(settings_.startSize, random);
        p.color = Draw(settings_.startColor, random);
        if (pose.world) {
            // Scale moves the birth point but not the speed, as velocity is only rotated.
            p.position = pose.position + pose.rotation * Vector3::Scale(pose.scale, position);
            p.velocity = pose.rotation * direction * speed;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
    }
}

}  // namespace engine
