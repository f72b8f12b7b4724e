/*
 * Exercises searches that wait for an object to be registered with a mediator. A search makes its
 * first attempt inside the call, then tries again as the harness steps frames, until it finds
 * something, runs out of game time, or loses its caller or its registry. The tests watch the
 * outcome through the returned handle, the callback and the log. Since waiting depends on an
 * active scene, the fixture supplies a harness, and the last test does without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "RegistryFixtures.h"
#include "core/registry/RegistrySearchSystem.h"
#include "engine/base/LogCapture.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace magicshop;
using namespace registry_test;
using engine::LogLevel;

namespace {

class RegistrySearchTest : public ::testing::Test {
protected:
    // Must stay the first member: log is bound to harness.GetLog() during construction, and
    // members are built in declaration order. The mediator, declared later, is also destroyed
    // before the harness.
    engine::SceneHarness harness;
    MediatorSystem mediator;
    Caller caller;
    engine::LogCapture& log = harness.GetLog();
};

TEST_F(RegistrySearchTest, FindsAnObjectThatRegistersTwoFramesLater) {
    int calls = 0;
    std::shared_ptr<Service> received;
    // The callback captures local variables by reference, so they are declared before the search
    // and outlive every frame stepped here. Five seconds is about 300 frames at 60 a second, far
    // more than the test steps, so a time-out cannot interfere.
    RegistrySearch search = mediator.GetSingleComponentsAsync<Service>(
        &caller,
        [&](std::shared_ptr<Service> item) {
            ++calls;
            received = item;
        },
        5.0f);
    EXPECT_FALSE(search.IsCompleted());
    harness.StepFrames(2);
    EXPECT_FALSE(search.IsCompleted());

    // Registering does not complete the search by itself in this test; the frame stepped next is
    // what gives it another attempt.
    auto service = std::make_shared<Service>(9);
    mediator.Add<Service>(service, SetMode::None);
    harness.Step();
    ASSERT_TRUE(search.IsCompleted());
    EXPECT_TRUE(search.Result());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, service);
    // Further frames with the service still registered show that the callback fires once per
    // search, not once per frame.
    harness.StepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Size(), 0u) << "the attempts do not log a miss";
}

TEST_F(RegistrySearchTest, TheFirstAttemptRunsInsideTheCall) {
    mediator.Add<Service>(std::make_shared<Service>(), SetMode::None);
    int calls = 0;
    RegistrySearch search = mediator.GetSingleComponentsAsync<Service>(
        &caller, [&](std::shared_ptr<Service>) { ++calls; }, 5.0f);
    EXPECT_TRUE(search.IsCompleted());
    EXPECT_TRUE(search.Result());
    EXPECT_EQ(calls, 1);

    // Without a callback the search still completes.
    EXPECT_TRUE(mediator.GetSingleComponentsAsync<Service>(&caller, nullptr, 5.0f).Result());
}

TEST_F(RegistrySearchTest, ASearchTimeOfZeroOrLessFailsAtOnceWithoutLooking) {
    // A matching service is present on purpose: the search would succeed if it looked, so the
    // failure shows that the time is checked first.
    mediator.Add<Service>(std::make_shared<Service>(), SetMode::None);
    for (float searchTime : {0.0f, -1.0f}) {
        // Without this the second pass would count the warning of the first one too and find 2.
        log.Clear();
        bool called = false;
        RegistrySearch search = mediator.GetSingleComponentsAsync<Service>(
            &caller, [&](std::shared_ptr<Service>) { called = true; }, searchTime);
        EXPECT_TRUE(search.IsCompleted());
        EXPECT_FALSE(search.Result());
        EXPECT_FALSE(called);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Search time is zero or less than zero."), 1);
    }
}

TEST_F(RegistrySearchTest, TimesOutAfterTheSearchTimeOfGameTime) {
    bool called = false;
    RegistrySearch search = mediator.GetSingleComponentsAsync<Service>(
        &caller, [&](std::shared_ptr<Service>) { called = true; }, 0.1f);
    int frames = 0;
    // The frame cap keeps a search that never ends from hanging the test; the bounds below then
    // report it.
    while (!search.IsCompleted() && frames < 100) {
        harness.Step();
        ++frames;
    }
    // 0.1 s times 60 frames is 6. The upper bound of 8 leaves two frames of slack for rounding and
    // for the frame in which the search starts.
    EXPECT_GE(frames, 6) << "0.1 s at 60 frames a second";
    EXPECT_LE(frames, 8);
    EXPECT_FALSE(search.Result());
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Search term timed out for (registry_test::Service)."), 1);

    // An object registered after the time-out is not handed to the finished search.
    mediator.Add<Service>(std::make_shared<Service>(), SetMode::None);
    harness.StepFrames(2);
    EXPECT_FALSE(called);
}

TEST_F(RegistrySearchTest, GameTimeIsScaled) {
    // At scale 0.5 a frame of 1/60 s adds only 1/120 s of game time, so 0.1 s needs 12 frames
    // instead of 6.
    harness.GetScene().GetTime().timeScale = 0.5f;
    RegistrySearch search = mediator.GetSingleComponentsAsync<Service>(&caller, nullptr, 0.1f);
    int frames = 0;
    while (!search.IsCompleted() && frames < 100) {
        harness.Step();
        ++frames;
    }
    EXPECT_GE(frames, 12) << "at half speed 0.1 s of game time takes twice the frames";
    EXPECT_LE(frames, 14);
}

TEST_F(RegistrySearchTest, TheCollectionFormWaitsForAtLeastOneLiveMember) {
    // Registers a member and destroys it before the search starts, so the type is known to the
    // registry but has nothing alive to hand out.
    auto* dead = harness.GetScene().CreateGameObject("dead")->AddComponent<SceneMember>();
    mediator.Add<SceneMember>(dead, SetMode::None);
    harness.GetScene().Destroy(dead->gameObject());
    harness.Step();

    // Left empty until the callback runs, which tells a callback that never came from one that
    // received zero items.
    std::optional<size_t> received;
    RegistrySearch search = mediator.GetComponentsAsync<SceneMember>(
        &caller, [&](RegisteredList<SceneMember> items) { received = items.size(); }, 5.0f);
    harness.StepFrames(3);
    EXPECT_FALSE(search.IsCompleted()) << "an empty list is found but does not count";

    auto* live = harness.GetScene().CreateGameObject("live")->AddComponent<SceneMember>();
    mediator.Add<SceneMember>(live, SetMode::None);
    harness.Step();
    ASSERT_TRUE(search.Result());
    // The count is 1 although two members were registered, so the destroyed one is left out of the
    // list.
    EXPECT_EQ(received, 1u);
}

TEST_F(RegistrySearchTest, TheCollectionTimeOutNamesTheMemberType) {
    // 0.05 s is 3 frames at 60 a second, so ten steps are well past the limit.
    RegistrySearch search = mediator.GetComponentsAsync<Member>(&caller, nullptr, 0.05f);
    harness.StepFrames(10);
    EXPECT_TRUE(search.IsCompleted());
    EXPECT_FALSE(search.Result());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Search term timed out for (registry_test::Member)."), 1);
}

TEST_F(RegistrySearchTest, ADestroyedCallerEndsItsSearchQuietly) {
    // The caller has to be an engine component here, because its end comes from destroying its
    // game object; the fixture's plain Caller has none.
    auto* host = harness.GetScene().CreateGameObject("caller")->AddComponent<SceneService>();
    bool called = false;
    RegistrySearch search = mediator.GetSingleComponentsAsync<Service>(
        host, [&](std::shared_ptr<Service>) { called = true; }, 5.0f);
    harness.GetScene().Destroy(host->gameObject());
    // Registered before the next frame so that the search would succeed if it ignored the lost
    // caller.
    mediator.Add<Service>(std::make_shared<Service>(), SetMode::None);
    harness.Step();
    EXPECT_TRUE(search.IsCompleted());
    EXPECT_FALSE(search.Result());
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(RegistrySearchTest, ADroppedRegistryEndsItsSearchesQuietly) {
    // Held by pointer so that the registry can be destroyed while the scene, which runs the
    // search, lives on.
    auto owned = std::make_unique<MediatorSystem>();
    RegistrySearch search = owned->GetSingleComponentsAsync<Service>(&caller, nullptr, 5.0f);
    owned.reset();
    harness.Step();
    EXPECT_TRUE(search.IsCompleted());
    EXPECT_FALSE(search.Result());
    // The system belongs to the scene and outlives the registry, so the ended search must also
    // leave its pending list.
    EXPECT_EQ(harness.GetScene().GetSystem<RegistrySearchSystem>()->PendingCount(), 0u);
}

// A routine can wait for a search to end.
struct Waiter : engine::Component {
    // Has to be set before the routine is started, since Run dereferences it.
    MediatorSystem* mediator = nullptr;
    std::optional<bool> outcome;
    engine::Routine Run() {
        RegistrySearch search = mediator->GetSingleComponentsAsync<Service>(this, nullptr, 5.0f);
        // The routine is suspended here until the search ends, so an empty outcome means it is
        // still waiting, while false would mean a failed search.
        outcome = co_await search.Wait();
    }
};

TEST_F(RegistrySearchTest, ARoutineCanAwaitTheResult) {
    auto* waiter = harness.GetScene().CreateGameObject("waiter")->AddComponent<Waiter>();
    waiter->mediator = &mediator;
    waiter->StartRoutine(waiter->Run());
    harness.StepFrames(2);
    EXPECT_FALSE(waiter->outcome.has_value());
    mediator.Add<Service>(std::make_shared<Service>(), SetMode::None);
    // Three frames leave room for the search to succeed first and for the routine to resume after
    // it.
    harness.StepFrames(3);
    ASSERT_TRUE(waiter->outcome.has_value());
    EXPECT_TRUE(*waiter->outcome);
}

// A plain TEST, because the fixture's harness would provide a scene. The assertion guards the
// precondition: a scene left active by another test would let the search wait and make the checks
// below meaningless.
TEST(RegistrySearchWithoutScene, CannotWaitWithoutAnActiveScene) {
    ASSERT_EQ(engine::Scene::Active(), nullptr);
    engine::LogCapture log;
    MediatorSystem mediator;
    Caller caller;
    // The first attempt misses as nothing is registered, and with no frames to wait for the search
    // ends inside the call as failed.
    RegistrySearch search = mediator.GetSingleComponentsAsync<Service>(&caller, nullptr, 5.0f);
    EXPECT_TRUE(search.IsCompleted());
    EXPECT_FALSE(search.Result());
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Search for (registry_test::Service) cannot wait: there is no active scene."),
              1);
}

}  // namespace
