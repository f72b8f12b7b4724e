/*
 * Describes the emitter settings to a FieldVisitor as named fields, with ranges, bursts and the
 * shape as nested values that describe themselves in turn. The strings are the keys of the file
 * format, so renaming one cuts it off from existing files. Enums go by name through the tables
 * below, and a new enumerator needs a row there.
 */
#include "engine/particles/ParticleEffectSettings.h"

#include "engine/serialization/EnumNameField.h"
#include "engine/serialization/MathFields.h"

namespace engine {
namespace {

constexpr EnumName<ParticleShapeType> kShapeTypes[] = {
    {ParticleShapeType::Point, "Point"},
    {ParticleShapeType::Sphere, "Sphere"},
    {ParticleShapeType::Cone, "Cone"},
};

constexpr EnumName<ParticleSimulationSpace> kSpaces[] = {
    {ParticleSimulationSpace::Local, "Local"},
    {ParticleSimulationSpace::World, "World"},
};

}  // namespace

void ParticleRange::Fields(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

void ParticleColorRange::Fields(FieldVisitor& v) {
    Visit(v, "min", min);
    Visit(v, "max", max);
}

void ParticleBurst::Fields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
    v.Field("cycles", cycles);
    v.Field("interval", interval);
}

void ParticleShape::Fields(FieldVisitor& v) {
    VisitEnumByName(v, "type", type, kShapeTypes);
    v.Field("radius", radius);
    v.Field("angle", angle);
}

void ParticleEffectSettings::Fields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("maxParticles", maxParticles);
    Visit(v, "startLifetime", startLifetime);
    Visit(v, "startSpeed", startSpeed);
    Visit(v, "startSize", startSize);
    Visit(v, "startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    VisitEnumByName(v, "simulationSpace", simulationSpace, kSpaces);
    // Both members sit directly in the settings and are grouped only in the file. EndRecord is
    // called only after a BeginRecord that returned true.
    if (v.BeginRecord("emission")) {
        v.Field("rateOverTime", rateOverTime);
        Visit(v, "bursts", bursts);
        v.EndRecord();
    }
    Visit(v, "shape", shape);
}

}  // namespace engine
