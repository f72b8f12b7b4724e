/*
 * Checks that a destroyer accepts items, lets each jump to a landing point and then gives it back
 * to its pool. The scene steps frames of 0.1 s against a jump of 0.5 s, so the number of steps
 * decides which jumps have ended. Results are read from the receive counter, the pool's count and
 * the captured log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/registry/MC.h"
#include "engine/base/LogCapture.h"
#include "kit/generators/ResourcesDestroyer.h"
#include "tests/kit/generators/GeneratorFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::generators_test;

namespace {

struct DestroyerScene : GeneratorScene {
    DestroyerScene() : GeneratorScene(0.1f) {
        GameObject* object = GetScene().CreateGameObject("Destroyer");
        object->GetTransform().SetPosition({4, 0, 0});
        destroyer = object->AddComponent<ResourcesDestroyer>();
        destroyer->resourceJumpDuration = 0.5f;
        destroyer->jumpOffset = {0, 0.5f, 1};
        destroyer->Init();
        // The counter rises when a jump has ended, not when TryReceive accepts the item.
        destroyer->ReceivedCallback().Subscribe([this] { ++received; });
    }
    IBaseResource* Potion() { return creator->Get(ResourceType("Potion")); }

    ResourcesDestroyer* destroyer = nullptr;
    int received = 0;
};

}  // namespace

TEST(ResourcesDestroyer, TakesAnyNumberOfItemsAndGivesEachBackWhenItsOwnJumpEnds) {
    DestroyerScene s;
    const Pool& potions = *s.resources.pooler->FindPool(resources_test::kPotionKind);
    IBaseResource* first = s.Potion();
    IBaseResource* second = s.Potion();
    IBaseResource* third = s.Potion();  // the pool was empty: a new copy
    ASSERT_TRUE(first && second && third);
    // Count covers idle objects, so it is 0 while the three potions are out.
    EXPECT_EQ(potions.Count(), 0u);

    EXPECT_TRUE(s.destroyer->CanReceive());
    EXPECT_TRUE(s.destroyer->TryReceive(first));
    EXPECT_TRUE(s.destroyer->TryReceive(second));
    EXPECT_TRUE(s.destroyer->CanReceive()) << "there is no capacity";
    s.StepFrames(3);
    // Accepted at 0.3 s, so this jump is due to end at 0.8 s, after the next check at 0.6 s.
    EXPECT_TRUE(s.destroyer->TryReceive(third));

    s.StepFrames(3);  // 0.6 s: the first two have landed
    EXPECT_EQ(s.received, 2);
    EXPECT_EQ(potions.Count(), 2u);
    EXPECT_FALSE(first->CacheSceneObject()->ActiveSelf());
    // The destroyer at (4, 0, 0) plus jumpOffset (0, 0.5, 1) gives (4, 0.5, 1). The returned item
    // is inactive but keeps that place.
    Vector3 landed = first->CacheTransform()->Position();
    EXPECT_NEAR(landed.x, 4, 1e-4f);
    EXPECT_NEAR(landed.y, 0.5f, 1e-4f);
    EXPECT_NEAR(landed.z, 1, 1e-4f);
    EXPECT_TRUE(third->CacheSceneObject()->ActiveSelf());

    s.StepFrames(3);
    EXPECT_EQ(s.received, 3);
    EXPECT_EQ(potions.Count(), 3u);
    EXPECT_TRUE(potions.Contains(*third->CacheSceneObject()));
}

TEST(ResourcesDestroyer, OffersItsOwnListOfKinds) {
    DestroyerScene s;
    s.destroyer->acceptedResourcesTypes->push_back(ResourceType("Potion"));
    std::shared_ptr<std::vector<ResourceType>> offered = s.destroyer->GetAcceptedMatchers();
    // Compares the pointers: the caller gets the destroyer's own list, not a copy with equal
    // contents.
    EXPECT_EQ(offered, s.destroyer->acceptedResourcesTypes);
    // Kinds are offered to senders, not checked: an herb is taken as well.
    IBaseResource* herb = s.creator->Get(ResourceType("Herb"));
    EXPECT_TRUE(s.destroyer->TryReceive(herb));
    s.StepFrames(6);
    EXPECT_EQ(s.received, 1);
}

TEST(ResourcesDestroyer, TakesItsCreatorFromTheRegistryAndReportsAMiss) {
    DestroyerScene s;
    EXPECT_EQ(s.destroyer->Creator(), s.creator);

    // The first destroyer already found its creator, so a second one is initialized after the
    // registry is gone.
    MC::RemoveInstance();
    LogCapture log;
    GameObject* object = s.GetScene().CreateGameObject("Lonely");
    ResourcesDestroyer* lonely = object->AddComponent<ResourcesDestroyer>();
    lonely->Init();
    EXPECT_EQ(lonely->Creator(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  "Object of type magicshop::ResourcesCreator was not found in the Mediator."});
}

TEST(ResourcesDestroyer, AMissingItemIsRefused) {
    DestroyerScene s;
    LogCapture log;
    EXPECT_FALSE(s.destroyer->TryReceive(Ref<IBaseResource>()));
    EXPECT_EQ(log.Size(), 1u);
    IBaseResource* potion = s.Potion();
    s.GetScene().Destroy(potion->CacheSceneObject());
    // A reference to a destroyed item is refused just like an empty one, and neither counts as
    // received.
    EXPECT_FALSE(s.destroyer->TryReceive(potion));
    EXPECT_EQ(s.received, 0);
}
