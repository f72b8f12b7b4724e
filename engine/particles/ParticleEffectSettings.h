#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

// A start value: a constant (min == max) or drawn uniformly in [min, max] per particle.
// {"min": 0.5, "max": 1.5}
struct ParticleRange {
    float min = 1;
    float max = 1;

    static ParticleRange Constant(float value) { return {value, value}; }
    static ParticleRange Between(float low, float high) { return {low, high}; }
    void Fields(FieldVisitor& v);
};

// A start colour: a constant or a random blend between two colours.
struct ParticleColorRange {
    Color min = Color::White();
    Color max = Color::White();

    static ParticleColorRange Constant(Color c) { return {c, c}; }
    void Fields(FieldVisitor& v);
};

// `count` particles at `time` seconds into each cycle, `cycles` times, `interval` seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;

    void Fields(FieldVisitor& v);
};

// Where particles are born and which way they fly, in the effect's own axes:
//   Point  — at the origin, in random directions;
//   Sphere — inside a sphere of `radius`, outwards from its centre;
//   Cone   — on a disc of `radius` in the x-z plane, flying up (+y) and spreading up to `angle`
//            degrees from the axis, more the further from the centre they start.
enum class ParticleShapeType { Point, Sphere, Cone };

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;

    void Fields(FieldVisitor& v);
};

// Local: particles move with the effect's object. World: once born they stay where the world puts
// them (a moving emitter leaves a trail).
enum class ParticleSimulationSpace { Local, World };

// The editor settings of a ParticleEffect.
struct ParticleEffectSettings {
    float duration = 5;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleRange startLifetime = ParticleRange::Constant(5);
    ParticleRange startSpeed = ParticleRange::Constant(5);
    ParticleRange startSize = ParticleRange::Constant(1);
    ParticleColorRange startColor{};
    float gravityModifier = 0;  // times 9.81 units per second squared, downwards in the world
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape{};

    // {"duration": 5, "looping": true, "playOnAwake": true, "maxParticles": 1000,
    //  "startLifetime": {"min": 5, "max": 5}, "startSpeed": {...}, "startSize": {...},
    //  "startColor": {"min": {"r":1,"g":1,"b":1,"a":1}, "max": {...}}, "gravityModifier": 0,
    //  "simulationSpace": "Local", "emission": {"rateOverTime": 10, "bursts": [...]},
    //  "shape": {"type": "Cone", "radius": 1, "angle": 25}}
    void Fields(FieldVisitor& v);
};

}  // namespace engine
