/*
 * Steps two kinds of resource generator through a scene and compares the callbacks they raise, in
 * order, with lists of short event strings. The fixture fixes a frame at 1 s and a cycle at 5 s,
 * so an expected progress value is elapsed seconds over duration. Take hands over the recorded
 * events and empties that list, so an expectation covers only what happened since the previous
 * Take, while the recorder's items stay. Init with a creator has to come before generating; two
 * tests leave it out to check the warning and the null result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/base/Random.h"
#include "game/production/CommonResourceGenerator.h"
#include "game/production/ProductionComponents.h"
#include "game/production/RandomResourceGenerator.h"
#include "tests/kit/generators/GeneratorFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::generators_test;

using Events = std::vector<std::string>;

namespace {

const std::string kNotInitialized = "ResourcesGenerator is not initialized.";

// Frames of 1 s and a generator of potions every 5 s, with its events recorded.
struct CommonScene : GeneratorScene {
    CommonScene() : GeneratorScene(1.0f) {
        RegisterProductionComponents();
        generator = Generator<CommonResourceGenerator>("Potion", 5.0f);
        // The recorder subscribes here, ahead of any handler a test adds, so it also sees the
        // events of the very first start.
        recorder.Follow(*generator);
    }
    CommonResourceGenerator* generator = nullptr;
    EventRecorder recorder;
};

}  // namespace

TEST(CommonResourceGenerator, ARunStartsWithTwoStartEventsAndProducesOnTheSixthFrame) {
    CommonScene s;
    s.generator->Init(s.creator);
    EXPECT_TRUE(s.generator->IsGeneratorInitialized());

    s.generator->StartGenerating();
    // Before Init the same call yields a single "started" (see
    // BeforeInitNothingIsMadeButAStartIsStillAnnounced); the other three events belong to a run
    // that really begins.
    EXPECT_EQ(s.recorder.Take(), (Events{"stopped", "started", "p=0", "started"}));
    s.StepFrames(4);
    EXPECT_EQ(s.recorder.Take(), (Events{"p=0.2", "p=0.4", "p=0.6", "p=0.8"}));
    // The fifth frame brings the elapsed time to 5 s of 5. Progress goes back to 0 instead of
    // being reported as 1, and this happens before the item is announced.
    s.Step();
    // The next cycle starts in the frame of the item.
    EXPECT_EQ(s.recorder.Take(), (Events{"p=0", "item:Potion", "started", "p=0"}));
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(s.recorder.items.size(), 1u);
    Vector3 at = s.recorder.items[0]->CacheTransform()->Position();
    EXPECT_NEAR(at.x, 2, 1e-5f);
    EXPECT_NEAR(at.z, 3, 1e-5f);
}

TEST(CommonResourceGenerator, TheKitGeneratorsOwnEventListsHearNothingOfTheCycles) {
    CommonScene s;
    EventRecorder kitLists;
    // The cast makes the recorder follow the lists of the base class. Without it Follow would get
    // the derived type, as in the fixture, and hear the cycles.
    kitLists.Follow(static_cast<ResourcesGenerator&>(*s.generator));
    s.generator->Init(s.creator);
    s.generator->StartGenerating();
    // Eleven seconds hold two full cycles of 5 s and one second of a third, hence two items.
    s.StepFrames(11);
    EXPECT_EQ(s.recorder.items.size(), 2u);
    for (const std::string& event : kitLists.Take())
        EXPECT_EQ(event, "stopped") << "only the kit's own stop reaches its list";
    EXPECT_TRUE(kitLists.items.empty());
}

TEST(CommonResourceGenerator, ADurationChangedDuringACycleAppliesToIt) {
    CommonScene s;
    s.generator->Init(s.creator);
    s.generator->StartGenerating();
    s.StepFrames(3);  // elapsed 3 s of 5
    s.recorder.Take();

    // The elapsed time is kept when the duration changes: the next frame reaches 4 s, which is
    // past 2 s, so the cycle ends there with one item.
    s.generator->generationDuration = 2.0f;
    s.Step();
    EXPECT_EQ(s.recorder.Take(), (Events{"p=0", "item:Potion", "started", "p=0"}));
    // The new cycle starts from zero, without the 2 s by which the last one overran: one frame of
    // 1 s over 4 s gives 0.25.
    s.generator->generationDuration = 4.0f;
    s.Step();
    EXPECT_EQ(s.recorder.Take(), (Events{"p=0.25"}));
}

TEST(CommonResourceGenerator, AStopFromAnItemSubscriberEndsTheRunAfterTheItem) {
    CommonScene s;
    // The stop is called from inside the item callback, in the middle of the frame that would
    // otherwise go on to raise "started" and "p=0" for the next cycle.
    s.generator->GeneratedCallback.Subscribe([&s](IBaseResource*) { s.generator->StopGenerating(); });
    s.generator->Init(s.creator);
    s.generator->StartGenerating();
    s.StepFrames(5);
    Events events = s.recorder.Take();
    // Guards the iterator arithmetic below, which needs at least three events.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ((Events(events.end() - 3, events.end())), (Events{"p=0", "item:Potion", "stopped"}));
    s.StepFrames(10);
    EXPECT_TRUE(s.recorder.Take().empty()) << "no further GenerationStartedCallback";
    EXPECT_FALSE(s.generator->IsGenerating());
}

TEST(CommonResourceGenerator, BeforeInitNothingIsMadeButAStartIsStillAnnounced) {
    CommonScene s;
    LogCapture log;
    EXPECT_EQ(s.generator->Generate(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Events{kNotInitialized}));
    log.Clear();

    // The start is announced although no run follows. Six frames would outlast a 5 s cycle, so a
    // run that had begun silently would show up in the events.
    s.generator->StartGenerating();
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Events{kNotInitialized}));
    EXPECT_EQ(s.recorder.Take(), (Events{"started"}));
    s.StepFrames(6);
    EXPECT_FALSE(s.generator->IsGenerating());
    EXPECT_TRUE(s.recorder.Take().empty());
}

TEST(CommonResourceGenerator, AKindTheCreatorCannotMakeRaisesNoItemAndTheCyclesGoOn) {
    CommonScene s;
    // The fixture's creator has no Crystal, so each attempt ends in a warning and null.
    s.generator->generatingType = ResourceType("Crystal");
    s.generator->Init(s.creator);
    LogCapture log;
    EXPECT_EQ(s.generator->Generate(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Resource do not generated."), 1);

    s.generator->StartGenerating();
    s.StepFrames(10);
    EXPECT_TRUE(s.generator->IsGenerating());
    EXPECT_TRUE(s.recorder.items.empty());
    // One warning from the direct call and one from each of the two cycles in 10 s make three.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Resource do not generated."), 3);
}

TEST(CommonResourceGenerator, StopIsAnnouncedAndTheProgressEnds) {
    CommonScene s;
    s.generator->Init(s.creator);
    s.generator->StartGenerating();
    s.StepFrames(2);
    s.recorder.Take();
    s.generator->StopGenerating();
    EXPECT_EQ(s.recorder.Take(), (Events{"stopped"}));
    EXPECT_FALSE(s.generator->IsGenerating());
    s.StepFrames(6);
    EXPECT_TRUE(s.recorder.Take().empty());
}

TEST(RandomResourceGenerator, DrawsEveryItemsKindFromItsPool) {
    CommonScene s;
    auto* random = s.Generator<RandomResourceGenerator>("Crystal", 1.0f);  // generatingType is not used
    random->generatingTypesPool = {ResourceType("Potion"), ResourceType("Herb")};
    EventRecorder recorder;
    recorder.Follow(*random);
    random->Init(s.creator);
    // Seeding right before the draws lets the loop below replay them. This holds only while
    // Generate takes exactly one draw from the shared generator per item.
    Random::Shared().Seed(7);

    std::vector<std::string> kinds;
    for (int i = 0; i < 40; ++i) {
        IBaseResource* item = random->Generate();
        ASSERT_NE(item, nullptr);
        kinds.push_back(item->Type().Value());
    }
    // The same draws as the engine's integer range with the same seed.
    Random::Shared().Seed(7);
    for (const std::string& kind : kinds)
        EXPECT_EQ(kind, Random::Shared().Range(0, 2) == 0 ? "Potion" : "Herb");
    // Both kinds must occur, or the comparison above could pass with a generator that is stuck on
    // one of them.
    EXPECT_NE(std::count(kinds.begin(), kinds.end(), "Potion"), 0);
    EXPECT_NE(std::count(kinds.begin(), kinds.end(), "Herb"), 0);
    EXPECT_EQ(recorder.items.size(), 40u) << "each item is announced through GeneratedCallback";
}

TEST(RandomResourceGenerator, FailuresMakeNothing) {
    CommonScene s;
    auto* random = s.Generator<RandomResourceGenerator>("Potion", 1.0f);
    EventRecorder recorder;
    recorder.Follow(*random);
    LogCapture log;
    // The pool is empty here too, yet the only warning is the one about initialization, so that
    // check comes first.
    EXPECT_EQ(random->Generate(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Events{kNotInitialized}));

    random->Init(s.creator);
    log.Clear();
    EXPECT_EQ(random->Generate(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Events{"Generator: generatingTypesPool is empty, no resource type to generate."}));

    random->generatingTypesPool = {ResourceType("Crystal")};
    log.Clear();
    EXPECT_EQ(random->Generate(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Resource do not generated."), 1);
    EXPECT_TRUE(recorder.items.empty());
}
