/*
 * Drives particle effects at a fixed frame of 1/8 s, so that counts, ages and speeds can be worked
 * out by hand. The fixture's scene holds the updater that advances the effects; a typical test
 * fills in settings, makes an effect from them, plays it, steps frames and reads back its
 * particles. Covered are emission, lifetimes, play and stop through a hierarchy, seeding, shapes,
 * gravity, and the trip of settings through JSON and object templates. Two tests set up separate
 * harnesses, because they need their own random seed or a scene that starts without the updater.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/particles/ParticleSystemUpdater.h"
#include "engine/scene/GameObject.h"
#include "engine/serialization/JsonText.h"
#include "engine/testing/SceneHarness.h"

namespace engine {
namespace {

// A frame of 1/8 s: emission counts come out exact.
constexpr float kFrame = 0.125f;

// A quiet effect: no emission unless a test asks for it, long-lived particles, not playing on awake.
ParticleEffectSettings Quiet() {
    ParticleEffectSettings s;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    // No test steps anywhere near 100 s, so particles die and cycles end only where a test
    // shortens the lifetime or the duration.
    s.startLifetime = ParticleRange::Constant(100);
    s.duration = 100;
    return s;
}

class ParticleEffectTest : public ::testing::Test {
protected:
    // The harness is declared further down yet is ready here, since members are constructed before
    // the constructor's body runs. The updater goes in first so that effects made later are
    // advanced from their first frame.
    ParticleEffectTest() { harness.GetScene().AddSystem<ParticleSystemUpdater>(); }

    ParticleEffect* MakeEffect(const ParticleEffectSettings& settings, const std::string& name = "Effect",
                               GameObject* parent = nullptr) {
        // Settled before the effect is enabled, so that playOnAwake is the one asked for.
        GameObject* object =
            harness.GetScene().CreateGameObject(name, parent ? parent->transform() : nullptr);
        object->SetActive(false);
        auto* effect = object->AddComponent<ParticleEffect>();
        // Settings() hands out the live settings by reference and the assignment copies into them,
        // so a caller may change its own struct afterwards and reuse it for the next effect.
        effect->Settings() = settings;
        object->SetActive(true);
        return effect;
    }

    SceneHarness harness{kFrame};
};

TEST_F(ParticleEffectTest, EmissionCountFollowsTheRateTheBurstsAndThePoolUnderAFixedDelta) {
    struct Case {
        const char* name;
        std::function<void(ParticleEffectSettings&)> set;
        int frames;
        int expected;
    };
    // Each case changes some settings on top of Quiet() and names the frames to step and the count
    // to expect. At a rate of 3, eight frames make 1 s and 3 particles; five frames make 0.625 s
    // and 1.875, of which only the whole one has been born.
    const std::vector<Case> cases = {
        {"one per frame", [](ParticleEffectSettings& s) { s.rateOverTime = 8; }, 8, 8},
        {"fractions carry over", [](ParticleEffectSettings& s) { s.rateOverTime = 3; }, 8, 3},
        {"fractions carry over, part way", [](ParticleEffectSettings& s) { s.rateOverTime = 3; }, 5, 1},
        {"burst at the start",
         [](ParticleEffectSettings& s) {
             s.bursts = {{0, 10, 1, 0.01f}};
         },
         4, 10},
        {"repeated burst, first only",
         [](ParticleEffectSettings& s) {
             // The values are time, count, cycles and interval: 4 particles at 0.25, 0.5 and 0.75
             // s. Three frames end at 0.375 s, so only the first burst has gone off; the next case
             // runs to 1 s and gets 3 * 4 = 12.
             s.bursts = {{0.25f, 4, 3, 0.25f}};
         },
         3, 4},
        {"repeated burst, all",
         [](ParticleEffectSettings& s) {
             s.bursts = {{0.25f, 4, 3, 0.25f}};
         },
         8, 12},
        {"burst and rate",
         [](ParticleEffectSettings& s) {
             s.rateOverTime = 8;
             s.bursts = {{0.5f, 5, 1, 0}};
         },
         8, 13},
        {"burst every loop",
         [](ParticleEffectSettings& s) {
             // Six frames are 0.75 s, one and a half cycles, so the burst at time 0 goes off at
             // the start and again at 0.5 s: 2 * 2 = 4.
             s.duration = 0.5f;
             s.bursts = {{0, 2, 1, 0}};
         },
         6, 4},
        {"one-shot stops emitting",
         [](ParticleEffectSettings& s) {
             // Emission lasts 0.5 s at 8 per second, which gives 4 particles however long the
             // stepping goes on.
             s.rateOverTime = 8;
             s.duration = 0.5f;
             s.looping = false;
         },
         16, 4},
        {"pool is full",
         [](ParticleEffectSettings& s) {
             s.rateOverTime = 8;
             // Eight are due in 1 s and the pool of 5 caps them; with lifetimes of 100 s no place
             // comes free.
             s.maxParticles = 5;
         },
         8, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffectSettings settings = Quiet();
        c.set(settings);
        ParticleEffect* effect = MakeEffect(settings, c.name);
        effect->Play();
        harness.StepFrames(c.frames);
        EXPECT_EQ(effect->ParticleCount(), c.expected);
        EXPECT_EQ(effect->Particles().size(), static_cast<size_t>(c.expected));
        harness.GetScene().DestroyImmediate(&effect->GetGameObject());
    }
}

TEST_F(ParticleEffectTest, ParticlesDieAtTheEndOfTheirLifetimeAndAOneShotThenStopsPlaying) {
    ParticleEffectSettings s = Quiet();
    s.rateOverTime = 8;
    s.duration = 0.25f;  // two particles, born on frames 1 and 2
    s.looping = false;
    s.startLifetime = ParticleRange::Constant(0.5f);
    ParticleEffect* effect = MakeEffect(s);
    effect->Play();
    std::vector<int> counts;
    std::vector<bool> playing;
    std::vector<bool> emitting;
    for (int frame = 0; frame < 7; ++frame) {
        harness.Step();
        counts.push_back(effect->ParticleCount());
        playing.push_back(effect->IsPlaying());
        emitting.push_back(effect->IsEmitting());
    }
    // A lifetime of 0.5 s is four frames: the particle born on frame 1 is gone on frame 5, the one
    // born on frame 2 is gone on frame 6.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 2, 1, 0, 0}));
    // Emission is already over after frame 2, when the cycle reaches 0.25 s, though that frame
    // still bears its particle.
    EXPECT_EQ(emitting, (std::vector<bool>{true, false, false, false, false, false, false}));
    // Playing outlasts emitting: it holds until the last particle is gone.
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, true, true, false, false}));
}

TEST_F(ParticleEffectTest, ALoopingEffectPlaysOnAndRandomLifetimesStayInTheirRange) {
    ParticleEffectSettings s = Quiet();
    s.rateOverTime = 16;
    s.duration = 0.5f;
    s.startLifetime = ParticleRange::Between(0.25f, 0.75f);
    ParticleEffect* effect = MakeEffect(s);
    effect->Play();
    float shortest = 1e9f, longest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        harness.Step();
        for (const Particle& p : effect->Particles()) {
            shortest = std::min(shortest, p.lifetime);
            longest = std::max(longest, p.lifetime);
            EXPECT_LT(p.age, p.lifetime);
        }
    }
    EXPECT_TRUE(effect->IsEmitting());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_GE(shortest, 0.25f);
    EXPECT_LE(longest, 0.75f);
    EXPECT_LT(shortest, longest) << "lifetimes are drawn, not constant";
    // At most 16 * 0.75 = 12 can be alive at a steady rate; the limit leaves room for one more.
    EXPECT_LE(effect->ParticleCount(), 13) << "at 16 per second and at most 0.75 s each";
}

TEST_F(ParticleEffectTest, StopLetsTheLivingFinishClearRemovesThem) {
    ParticleEffectSettings s = Quiet();
    s.rateOverTime = 8;
    s.startLifetime = ParticleRange::Constant(1);
    ParticleEffect* effect = MakeEffect(s);
    effect->Play();
    harness.StepFrames(4);
    ASSERT_EQ(effect->ParticleCount(), 4);

    effect->Stop();
    EXPECT_FALSE(effect->IsEmitting());
    EXPECT_TRUE(effect->IsPlaying());
    harness.Step();
    EXPECT_EQ(effect->ParticleCount(), 4) << "nothing new is born, nothing has lived its second yet";
    harness.StepFrames(4);  // the first one reaches 1 s on this frame, the last three frames later
    // Births fell on frames 1 to 4 and each particle lives eight frames, so deaths fall on frames
    // 9 to 12.
    EXPECT_EQ(effect->ParticleCount(), 3);
    harness.StepFrames(3);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());

    effect->Play();
    harness.StepFrames(3);
    effect->Clear();
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_TRUE(effect->IsEmitting()) << "clearing does not stop emission";
    harness.Step();
    EXPECT_EQ(effect->ParticleCount(), 1);

    // The first argument extends the stop to the effects below, the second also removes the living
    // particles, so playing ends without another step.
    effect->Stop(true, true);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(ParticleEffectTest, PlayOnAnEmittingEffectChangesNothingAndAfterAOneShotStartsANewCycle) {
    ParticleEffectSettings s = Quiet();
    s.duration = 1;
    s.looping = false;
    s.bursts = {{0, 3, 1, 0}};
    ParticleEffect* effect = MakeEffect(s);
    effect->Play();
    harness.StepFrames(4);
    EXPECT_FLOAT_EQ(effect->CycleTime(), 0.5f);
    // Were this call to restart the cycle, the next step would read 0.125 s and there would be six
    // particles.
    effect->Play();
    harness.Step();
    EXPECT_FLOAT_EQ(effect->CycleTime(), 0.625f);
    EXPECT_EQ(effect->ParticleCount(), 3) << "the start burst did not go off again";
    harness.StepFrames(4);
    EXPECT_FALSE(effect->IsEmitting());
    effect->Play();
    harness.Step();
    EXPECT_EQ(effect->ParticleCount(), 6) << "a new cycle, with its burst; the old particles live on";
}

TEST_F(ParticleEffectTest, PlayAndStopReachTheEffectsBelowUnlessAskedNotTo) {
    ParticleEffect* root = MakeEffect(Quiet(), "Portal");
    ParticleEffect* child = MakeEffect(Quiet(), "Sparks", &root->GetGameObject());
    ParticleEffect* grandchild = MakeEffect(Quiet(), "Glow", &child->GetGameObject());
    ParticleEffect* hidden = MakeEffect(Quiet(), "Hidden", &root->GetGameObject());
    // Only this object is switched off; its parent stays active, so the root's Play() further down
    // has to pass over it.
    hidden->GetGameObject().SetActive(false);

    child->Play();
    EXPECT_FALSE(root->IsEmitting()) << "children do not play their parents";
    EXPECT_TRUE(child->IsEmitting());
    EXPECT_TRUE(grandchild->IsEmitting());
    child->Stop();

    root->Play(false);
    EXPECT_TRUE(root->IsEmitting());
    EXPECT_FALSE(child->IsEmitting());
    root->Stop();

    root->Play();
    EXPECT_TRUE(root->IsEmitting());
    EXPECT_TRUE(child->IsEmitting());
    EXPECT_TRUE(grandchild->IsEmitting());
    EXPECT_FALSE(hidden->IsEmitting()) << "an effect on an inactive object does not play";

    root->Stop(false);
    EXPECT_FALSE(root->IsEmitting());
    EXPECT_TRUE(child->IsEmitting());
    // The root is already stopped at this point, and Stop() must still go on to the effects below
    // it.
    root->Stop();
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_FALSE(grandchild->IsEmitting());
}

TEST_F(ParticleEffectTest, DeactivationStopsAndClearsAndPlayOnAwakePlaysAgain) {
    ParticleEffectSettings s = Quiet();
    s.playOnAwake = true;
    s.rateOverTime = 8;
    ParticleEffect* effect = MakeEffect(s);
    // There was no Play() call: the activation inside MakeEffect started it.
    EXPECT_TRUE(effect->IsEmitting());
    harness.StepFrames(2);
    effect->GetGameObject().SetActive(false);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());
    harness.StepFrames(2);
    effect->GetGameObject().SetActive(true);
    EXPECT_TRUE(effect->IsEmitting());
    harness.Step();
    // One, not three: deactivation dropped the two earlier particles, and the frames stepped while
    // inactive left none behind.
    EXPECT_EQ(effect->ParticleCount(), 1);
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticlesAndTheGameStreamIsLeftAlone) {
    auto run = [](std::uint64_t seed) {
        SceneHarness h(kFrame);
        h.GetScene().GetRandom().Seed(seed);
        h.GetScene().AddSystem<ParticleSystemUpdater>();
        auto* effect = h.GetScene().CreateGameObject("Fire")->AddComponent<ParticleEffect>();
        ParticleEffectSettings s = Quiet();
        s.rateOverTime = 24;
        s.startSpeed = ParticleRange::Between(1, 3);
        s.startSize = ParticleRange::Between(0.1f, 0.3f);
        s.startColor = {Color(1, 0.5f, 0), Color(1, 1, 0)};
        s.gravityModifier = 0.2f;
        effect->Settings() = s;
        effect->Play();
        h.StepFrames(12);
        std::vector<float> values;
        for (const Particle& p : effect->Particles()) {
            values.insert(values.end(),
                          {p.position.x, p.position.y, p.position.z, p.velocity.y, p.size, p.color.g});
        }
        // A new generator with the same seed matches the scene's next number as long as nothing
        // has been drawn from the scene's. Had the particles used that stream, the two would be
        // out of step.
        Random fresh(seed);
        EXPECT_EQ(h.GetScene().GetRandom().Range(0, 1000000), fresh.Range(0, 1000000))
            << "particles do not draw from the game's stream";
        return values;
    };
    std::vector<float> first = run(42);
    // 24 per second is 3 per frame, so 36 after 12 frames, with six floats taken from each.
    // Checking the size first keeps two empty lists from passing as equal.
    ASSERT_EQ(first.size(), 36u * 6u);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST_F(ParticleEffectTest, ShapesPlaceAndAimTheirParticles) {
    struct Case {
        const char* name;
        ParticleShape shape;
        std::function<void(const Particle&)> check;
    };
    const std::vector<Case> cases = {
        {"point",
         {ParticleShapeType::Point, 1, 0},
         [](const Particle& p) {
             // The shape's radius of 1 has no effect on a point. The position is exactly zero
             // despite a speed of 2, because particles do not move on the frame they are born.
             EXPECT_EQ(p.position, Vector3::Zero());
             EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
         }},
        {"sphere",
         {ParticleShapeType::Sphere, 0.5f, 0},
         [](const Particle& p) {
             EXPECT_LE(p.position.Magnitude(), 0.5f + 1e-5f);
             EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
             // Close to the centre the outward direction is poorly defined, so such particles skip
             // the check.
             if (p.position.Magnitude() > 1e-3f) {
                 EXPECT_GT(Vector3::Dot(p.position.Normalized(), p.velocity.Normalized()), 0.999f)
                     << "outwards";
             }
         }},
        {"cone",
         {ParticleShapeType::Cone, 0.5f, 30},
         [](const Particle& p) {
             EXPECT_EQ(p.position.y, 0.0f);
             EXPECT_LE(std::hypot(p.position.x, p.position.z), 0.5f + 1e-5f);
             EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
             EXPECT_LE(Vector3::Angle(Vector3::Up(), p.velocity), 30.0f + 1e-3f);
             // Further out, more tilted.
             float expected = 30.0f * std::hypot(p.position.x, p.position.z) / 0.5f;
             // The tilt is proportional to the distance from the axis: 0.25 m out of 0.5 gives 15
             // of the 30 degrees, and the rim gets the full angle.
             EXPECT_NEAR(Vector3::Angle(Vector3::Up(), p.velocity), expected, 0.05f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffectSettings s = Quiet();
        s.shape = c.shape;
        s.startSpeed = ParticleRange::Constant(2);
        s.bursts = {{0, 50, 1, 0}};
        ParticleEffect* effect = MakeEffect(s, c.name);
        effect->Play();
        harness.Step();
        ASSERT_EQ(effect->ParticleCount(), 50);
        for (const Particle& p : effect->Particles()) c.check(p);
        harness.GetScene().DestroyImmediate(&effect->GetGameObject());
    }
}

TEST_F(ParticleEffectTest, GravityPullsDownAndTheSimulationSpaceDecidesWhoFollowsTheEmitter) {
    ParticleEffectSettings s = Quiet();
    s.shape.type = ParticleShapeType::Point;
    s.startSpeed = ParticleRange::Constant(0);
    s.gravityModifier = 1;
    s.bursts = {{0, 1, 1, 0}};
    ParticleEffect* local = MakeEffect(s, "Local");
    s.simulationSpace = ParticleSimulationSpace::World;
    ParticleEffect* world = MakeEffect(s, "World");
    for (ParticleEffect* e : {local, world}) {
        e->GetTransform().SetPosition({5, 0, 0});
        e->Play();
    }
    harness.StepFrames(9);  // born on the first frame, then 8 frames = 1 s of fall
    for (ParticleEffect* e : {local, world}) {
        SCOPED_TRACE(e->GetGameObject().Name());
        ASSERT_EQ(e->ParticleCount(), 1);
        EXPECT_NEAR(e->Particles()[0].velocity.y, -9.81f, 1e-3f);
        EXPECT_NEAR(e->WorldPosition(e->Particles()[0]).x, 5.0f, 1e-5f);
    }
    // No frame is stepped after the move, so WorldPosition has to apply the emitter's current
    // transform to local particles at the time of asking.
    local->GetTransform().SetPosition({0, 0, 0});
    world->GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(local->WorldPosition(local->Particles()[0]).x, 0.0f, 1e-5f) << "local particles move with it";
    EXPECT_NEAR(world->WorldPosition(world->Particles()[0]).x, 5.0f, 1e-5f) << "world particles stay";
}

TEST_F(ParticleEffectTest, EffectsEnabledBeforeTheUpdaterJoinItAndNoneRunWithoutIt) {
    // The fixture's scene already has an updater, so this test needs a bare one.
    SceneHarness h(kFrame);
    auto* effect = h.GetScene().CreateGameObject("Early")->AddComponent<ParticleEffect>();
    ParticleEffectSettings s = Quiet();
    s.rateOverTime = 8;
    effect->Settings() = s;
    effect->Play();
    h.StepFrames(2);
    EXPECT_EQ(effect->ParticleCount(), 0);
    auto* updater = h.GetScene().AddSystem<ParticleSystemUpdater>();
    h.Step();
    // One, not three: the two frames stepped without an updater are not made up for.
    EXPECT_EQ(effect->ParticleCount(), 1);
    EXPECT_EQ(updater->EffectCount(), 1u);
    effect->SetEnabled(false);
    EXPECT_EQ(updater->EffectCount(), 0u);
}

// ---- Settings in files and template copies -----------------------------------------------------

struct ComponentFields : Serializable {
    // Lets JsonText read and write a component's fields by forwarding the visitor to it. Only a
    // reference is kept, so the component must outlive this object.
    explicit ComponentFields(Component& c) : component(c) {}
    Component& component;
    void Fields(FieldVisitor& v) override { component.Fields(v); }
};

TEST_F(ParticleEffectTest, SettingsReadFromTheirFileForm) {
    ParticleEffect* effect = MakeEffect(Quiet());
    ComponentFields fields(*effect);
    ASSERT_TRUE(JsonText::Read(R"({
        "duration": 2, "looping": false, "playOnAwake": true, "maxParticles": 64,
        "startLifetime": {"min": 0.5, "max": 1.5}, "startSpeed": {"min": 3, "max": 3},
        "startSize": {"min": 0.2, "max": 0.2},
        "startColor": {"min": {"r": 1, "g": 0, "b": 0, "a": 1}, "max": {"r": 1, "g": 1, "b": 0, "a": 1}},
        "gravityModifier": 0.5, "simulationSpace": "World",
        "emission": {"rateOverTime": 12, "bursts": [{"time": 0.1, "count": 7, "cycles": 2, "interval": 0.3}]},
        "shape": {"type": "Sphere", "radius": 0.25, "angle": 10}})",
                               fields));
    const ParticleEffectSettings& s = effect->Settings();
    EXPECT_EQ(s.duration, 2.0f);
    EXPECT_FALSE(s.looping);
    EXPECT_EQ(s.maxParticles, 64);
    EXPECT_EQ(s.startLifetime.min, 0.5f);
    EXPECT_EQ(s.startLifetime.max, 1.5f);
    EXPECT_EQ(s.startColor.max, Color(1, 1, 0, 1));
    EXPECT_EQ(s.simulationSpace, ParticleSimulationSpace::World);
    // In the file the rate and the bursts sit inside "emission"; in the settings they are plain
    // fields beside the others.
    EXPECT_EQ(s.rateOverTime, 12.0f);
    ASSERT_EQ(s.bursts.size(), 1u);
    EXPECT_EQ(s.bursts[0].count, 7);
    EXPECT_EQ(s.bursts[0].cycles, 2);
    EXPECT_EQ(s.shape.type, ParticleShapeType::Sphere);
    EXPECT_EQ(s.shape.radius, 0.25f);

    LogCapture log;
    // An unknown enum name is reported but does not fail the read: the call returns true, and the
    // Sphere from the first read stands.
    EXPECT_TRUE(JsonText::Read(R"({"shape": {"type": "Cube"}})", fields));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Field \"shape.type\": unknown value \"Cube\" (expected Point, Sphere or Cone)"});
    EXPECT_EQ(effect->Settings().shape.type, ParticleShapeType::Sphere) << "an unknown name changes nothing";
    EXPECT_NE(JsonText::Write(fields).find("\"type\":\"Sphere\""), std::string::npos) << "written by name";
}

TEST_F(ParticleEffectTest, ACopyOfATemplatePlaysOnAwakeWithItsChildrenAndTheTemplatesSettings) {
    RegisterParticleTypes();
    Scene& scene = harness.GetScene();
    GameObject* prototype = scene.CreateGameObject("BuiltVfx");
    prototype->SetActive(false);  // a template's source does not play itself
    ParticleEffectSettings s = Quiet();
    s.playOnAwake = true;
    s.looping = false;
    s.duration = 0.5f;
    s.bursts = {{0, 6, 1, 0}};
    s.shape = {ParticleShapeType::Sphere, 0.3f, 0};
    s.startColor = ParticleColorRange::Constant(Color(0, 1, 0));
    prototype->AddComponent<ParticleEffect>()->Settings() = s;
    // The child gets the same settings with a burst of 2 instead of 6, so that the counts tell the
    // two effects apart.
    s.bursts = {{0, 2, 1, 0}};
    GameObject* sparks = scene.CreateGameObject("Sparks", prototype->transform());
    sparks->AddComponent<ParticleEffect>()->Settings() = s;
    std::shared_ptr<ObjectTemplate> builtVfx = ObjectTemplate::FromPrototype(*prototype);
    ASSERT_NE(builtVfx, nullptr);
    // Switched on only after the template was taken from it. It now plays in the same scene, which
    // does no harm because the checks below read the copy's own counts.
    prototype->SetActive(true);

    GameObject* site = scene.CreateGameObject("Site");
    GameObject* copy = scene.Instantiate(*builtVfx, site->transform());
    ASSERT_NE(copy, nullptr);
    copy->SetActive(true);
    auto* effect = copy->GetComponent<ParticleEffect>();
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    auto* childEffect = copy->GetTransform().GetChild(0)->GetGameObject().GetComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(childEffect, nullptr);
    EXPECT_TRUE(effect->IsEmitting());
    EXPECT_TRUE(childEffect->IsEmitting());
    ComponentFields original(*prototype->GetComponent<ParticleEffect>());
    ComponentFields copied(*effect);
    // Comparing the JSON text covers the written fields in one go and shows a difference in
    // readable form.
    EXPECT_EQ(JsonText::Write(copied), JsonText::Write(original));
    harness.Step();
    EXPECT_EQ(effect->ParticleCount(), 6);
    EXPECT_EQ(childEffect->ParticleCount(), 2);
    EXPECT_EQ(effect->Particles()[0].color, Color(0, 1, 0));
    // Five frames in all make 0.625 s, past the duration of 0.5 s.
    harness.StepFrames(4);
    EXPECT_FALSE(effect->IsEmitting()) << "the one-shot ended";
}

}  // namespace
}  // namespace engine
