/*
 * Checks that a resolver pushes bodies in its trigger volume away from its centre and removes
 * itself after its life time. A body is moved only if it carries a component that implements the
 * target interface. The push is worked out anew in each physics step from the body's horizontal
 * offset, so tests count steps rather than seconds. The life time, in contrast, is measured in
 * seconds from activation.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "kit/physics/CollisionResolver.h"
#include "kit/physics/ICollisionResolverTarget.h"

using namespace engine;
using namespace magicshop;

namespace {

// What the player is to a resolver: a body whose transform may be pushed.
class Pushable : public Component, public ICollisionResolverTarget {
public:
    engine::Transform* Transform() override { return transform(); }
};

struct ResolverScene {
    SceneHarness h{0.02f};
    GameObject* resolverObject = nullptr;
    CollisionResolver* resolver = nullptr;

    // A resolver with a 20 x 20 volume centred at `centre`.
    explicit ResolverScene(Vector3 centre = {}, float offsetSpeed = 0.1f) {
        resolverObject = h.GetScene().CreateGameObject("Resolver");
        resolverObject->GetTransform().SetPosition(centre);
        auto* box = resolverObject->AddComponent<BoxCollider>();
        box->SetSize({20, 1, 20});
        // As a trigger the volume only detects bodies, so any movement comes from the resolver and
        // not from solid contact.
        box->SetTrigger(true);
        resolver = resolverObject->AddComponent<CollisionResolver>();
        resolver->SetOffsetSpeed(offsetSpeed);
    }

    GameObject* Body(Vector3 position, bool pushable) {
        GameObject* o = h.GetScene().CreateGameObject("Body");
        o->GetTransform().SetPosition(position);
        o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>()->SetRadius(0.2f);
        // The only difference between a body that is pushed and one that is left alone.
        if (pushable) o->AddComponent<Pushable>();
        return o;
    }
};

}  // namespace

TEST(CollisionResolver, PushesTargetsHorizontallyByTheirOffsetEveryStep) {
    struct Case {
        const char* name;
        Vector3 start;
        Vector3 afterOneStep;
    };
    // offsetSpeed 0.1, resolver at (1, 0, 1).
    const Case cases[] = {
        {"beside the centre", {3, 0, 1}, {3.2f, 0, 1}},
        {"diagonal", {2, 0, -1}, {2.1f, 0, -1.2f}},
        {"above the centre: only horizontal", {2, 3, 2}, {2.1f, 3, 2.1f}},
        {"exactly at the centre: not moved", {1, 0, 1}, {1, 0, 1}},
        {"right above the centre: not moved", {1, 5, 1}, {1, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResolverScene s({1, 0, 1});
        GameObject* body = s.Body(c.start, true);
        s.h.Step();
        Vector3 p = body->GetTransform().Position();
        EXPECT_NEAR(p.x, c.afterOneStep.x, 1e-5);
        EXPECT_NEAR(p.y, c.afterOneStep.y, 1e-5);
        EXPECT_NEAR(p.z, c.afterOneStep.z, 1e-5);
    }
}

TEST(CollisionResolver, ThePushGrowsWithDistanceAndIsNotScaledByFrameTime) {
    ResolverScene s;
    GameObject* body = s.Body({2, 0, 0}, true);
    s.h.Step(0.04f);  // one frame of two physics steps: two pushes
    // Each step multiplies the distance by 1.1: 2 becomes 2.2, then 2.42, and 2.662 after the
    // third step below.
    EXPECT_NEAR(body->GetTransform().Position().x, 2 * 1.1f * 1.1f, 1e-5);
    s.h.Step(0.02f);
    EXPECT_NEAR(body->GetTransform().Position().x, 2 * 1.1f * 1.1f * 1.1f, 1e-5);
}

TEST(CollisionResolver, BodiesWithoutATargetAreLeftAlone) {
    ResolverScene s;
    GameObject* body = s.Body({2, 0, 0}, false);
    s.h.StepFrames(5);
    EXPECT_EQ(body->GetTransform().Position(), Vector3(2, 0, 0));
}

TEST(CollisionResolver, RemovesItselfOrItsObjectLifeTimeAfterBeingEnabled) {
    for (DestroyMode mode : {DestroyMode::Component, DestroyMode::SceneObject}) {
        SCOPED_TRACE(static_cast<int>(mode));
        SceneHarness h(1.0f / 32);  // a frame length that adds up to 5 s without rounding
        // A life time counted from the start of the scene would end 10 frames early and fail the
        // check at 159 frames.
        h.StepFrames(10);           // enabled after the start of the scene
        GameObject* o = h.GetScene().CreateGameObject("Resolver");
        // Kept inactive so that the destroy mode is set before the life time starts to run.
        o->SetActive(false);
        auto* resolver = o->AddComponent<CollisionResolver>();
        EXPECT_EQ(resolver->LifeTime(), 5);
        resolver->SetDestroyMode(mode);
        // These references can still be asked about their objects after destruction, when the raw
        // pointers may no longer be used.
        Ref<CollisionResolver> ref(resolver);
        Ref<GameObject> objectRef(o);
        o->SetActive(true);
        h.StepFrames(159);  // 4.97 s after enabling
        EXPECT_TRUE(ref.IsAlive());
        // Frame 160 completes 160 / 32 = 5 s.
        h.StepFrames(1);
        EXPECT_TRUE(ref.IsDead());
        // The resolver is gone in both modes; its object survives only in Component mode.
        EXPECT_EQ(objectRef.IsAlive(), mode == DestroyMode::Component);
    }
}

TEST(CollisionResolver, DefaultsToRemovingTheComponentOnly) {
    SceneHarness h(0.02f);
    auto* resolver = h.GetScene().CreateGameObject("R")->AddComponent<CollisionResolver>();
    EXPECT_EQ(resolver->GetDestroyMode(), DestroyMode::Component);
    EXPECT_EQ(resolver->CacheTransform(), resolver->transform());
}
