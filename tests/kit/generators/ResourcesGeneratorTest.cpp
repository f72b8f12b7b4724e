/*
 * Checks the generation cycle: its timing, the order of its events and the ways a run can end or
 * restart. Most tests attach an EventRecorder before Init, start a run, step frames of 0.5 s and
 * compare the recorded words with an exact list. Take empties that list, so each comparison covers
 * just the events since the previous one, while the recorder's items keep adding up. Warnings are
 * read through a LogCapture created before the calls that should log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/routines/RoutineScheduler.h"
#include "tests/kit/generators/GeneratorFixtures.h"

using namespace engine;
using namespace magicshop;
using namespace magicshop::generators_test;

using Events = std::vector<std::string>;

namespace {
const std::string kNotInitialized = "ResourcesGenerator is not initialized.";
}

// Four frames of 0.5 s fill a cycle of 2 s, so each frame adds 0.25 to the progress.
TEST(ResourcesGenerator, CyclesReportProgressOncePerFrameAndMakeOneItemEveryDuration) {
    // A duration of 2 s with steady frames of 0.5 s.
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator("Potion", 2.0f);
    EventRecorder recorder;
    recorder.Follow(*generator);
    generator->Init(s.creator);

    generator->StartGenerating();
    EXPECT_TRUE(generator->IsGenerating());
    // Starting raises a stop first, even though no run was going on.
    EXPECT_EQ(recorder.Take(), (Events{"stopped", "started", "p=0"}));
    s.StepFrames(3);
    EXPECT_EQ(recorder.Take(), (Events{"p=0.25", "p=0.5", "p=0.75"}));
    s.Step();
    // The frame that completes the cycle reports 0 rather than 1, then hands out the item, and the
    // next cycle starts within the same frame.
    EXPECT_EQ(recorder.Take(), (Events{"p=0", "item:Potion", "started", "p=0"}));
    s.StepFrames(4);
    EXPECT_EQ(recorder.Take(), (Events{"p=0.25", "p=0.5", "p=0.75", "p=0", "item:Potion", "started", "p=0"}));
    ASSERT_EQ(recorder.items.size(), 2u);
    // The first potion was not given back, so the second cycle must hand out a different object.
    EXPECT_NE(recorder.items[0], recorder.items[1]);
    EXPECT_TRUE(recorder.items[0]->CacheSceneObject()->ActiveSelf()) << "a pooled item is handed out active";
}

TEST(ResourcesGenerator, StartingWhileGeneratingRestartsTheCycleFromZero) {
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator("Potion", 2.0f);
    EventRecorder recorder;
    recorder.Follow(*generator);
    generator->Init(s.creator);
    generator->StartGenerating();
    s.StepFrames(3);
    recorder.Take();

    // The cycle stands at 0.75 here. Had the restart kept that progress, the next step would
    // already make an item.
    generator->StartGenerating();
    EXPECT_EQ(recorder.Take(), (Events{"stopped", "started", "p=0"}));
    s.Step();
    EXPECT_EQ(recorder.Take(), (Events{"p=0.25"})) << "the partial cycle is lost";
    s.StepFrames(3);
    // One step plus three make 2 s since the restart, which is exactly one cycle.
    EXPECT_EQ(recorder.items.size(), 1u);
}

TEST(ResourcesGenerator, StoppingEndsTheRunAtOnce) {
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator("Potion", 2.0f);
    EventRecorder recorder;
    recorder.Follow(*generator);
    generator->Init(s.creator);
    generator->StartGenerating();
    s.StepFrames(2);
    recorder.Take();

    generator->StopGenerating();
    EXPECT_FALSE(generator->IsGenerating());
    EXPECT_EQ(recorder.Take(), (Events{"stopped"}));
    // Eight frames are 4 s, time for two more cycles if the run were still alive.
    s.StepFrames(8);
    EXPECT_TRUE(recorder.Take().empty());
    // The stopped run must also leave the scheduler, not just stay silent in it.
    EXPECT_EQ(s.GetScene().Routines().RunningCount(), 0u);
}

TEST(ResourcesGenerator, NothingWorksBeforeInit) {
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator();
    EventRecorder recorder;
    recorder.Follow(*generator);
    LogCapture log;

    generator->StartGenerating();
    EXPECT_EQ(generator->Generate(), nullptr);
    s.StepFrames(8);
    EXPECT_FALSE(generator->IsGenerating());
    EXPECT_TRUE(recorder.Take().empty());
    // One warning comes from StartGenerating and one from Generate. The eight frames add none
    // because no run was started.
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Events{kNotInitialized, kNotInitialized}));
    // Both potions the pool began with are still idle, so the refused calls took nothing out.
    EXPECT_EQ(s.resources.pooler->FindPool(resources_test::kPotionKind)->Count(), 2u);
}

TEST(ResourcesGenerator, AKindTheCreatorCannotMakeIsReportedEveryCycleAndTheRunGoesOn) {
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator("Crystal", 1.0f);
    EventRecorder recorder;
    recorder.Follow(*generator);
    generator->Init(s.creator);
    LogCapture log;

    generator->StartGenerating();
    s.StepFrames(4);  // two cycles
    EXPECT_TRUE(generator->IsGenerating());
    EXPECT_TRUE(recorder.items.empty());
    // Each failed cycle logs two warnings, this one and the one naming the kind, so two cycles
    // give two of each.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Resource do not generated."), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "typesMatching not contains definition for Crystal"), 2);
    // The list is that of a normal run with the item events left out: a failed item neither stops
    // the run nor delays the next cycle.
    EXPECT_EQ(recorder.Take(), (Events{"stopped", "started", "p=0", "p=0.5", "p=0", "started", "p=0", "p=0.5",
                                       "p=0", "started", "p=0"}));
}

TEST(ResourcesGenerator, AnItemIsPlacedAtTheSpawnPointOnlyWhenAskedTo) {
    struct Case {
        bool needMove;
        Vector3 expected;
    };
    for (const Case& c : {Case{true, {2, 1, 3}}, Case{false, {7, 0, 7}}}) {
        SCOPED_TRACE(c.needMove ? "moved" : "left in place");
        GeneratorScene s(0.5f);
        // Idle pool objects stay where they were; put the head of the potions' queue somewhere.
        GameObject* head = s.resources.pooler->FindPool(resources_test::kPotionKind)->ObjectAt(0).Get();
        // The two cases need a start that differs from the spawn point (2, 1, 3), or an unmoved
        // item could not be told from a moved one.
        head->GetTransform().SetPosition({7, 0, 7});
        ResourcesGenerator* generator = s.Generator("Potion");
        generator->SetNeedMoveGenerated(c.needMove);
        generator->Init(s.creator);

        IBaseResource* item = generator->Generate();
        ASSERT_NE(item, nullptr);
        // The pool hands out the head of its queue, so this is the object that was placed at (7,
        // 0, 7).
        EXPECT_EQ(item->CacheSceneObject(), head);
        Vector3 at = item->CacheTransform()->Position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-5f);
        // A moved item takes the spawn point's rotation as well as its position.
        if (c.needMove) {
            EXPECT_NEAR(Quaternion::Angle(item->CacheTransform()->Rotation(), Quaternion::Euler(0, 90, 0)), 0,
                        1e-3f);
        }
    }
}

TEST(ResourcesGenerator, DeactivatingTheObjectEndsTheRunWithoutAStopEvent) {
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator("Potion", 1.0f);
    EventRecorder recorder;
    recorder.Follow(*generator);
    generator->Init(s.creator);
    generator->StartGenerating();
    s.Step();
    recorder.Take();

    // Unlike StopGenerating, deactivation raises no stop event, so a subscriber that waits for one
    // will not hear of this end.
    generator->GetGameObject().SetActive(false);
    EXPECT_FALSE(generator->IsGenerating());
    s.StepFrames(4);
    EXPECT_TRUE(recorder.Take().empty());

    generator->GetGameObject().SetActive(true);
    // Two frames make a full cycle of 1 s, enough to show that the interrupted run does not
    // resume.
    s.StepFrames(2);
    EXPECT_TRUE(recorder.Take().empty()) << "activation alone does not start a run";
    generator->StartGenerating();
    s.StepFrames(2);
    EXPECT_EQ(recorder.items.size(), 1u);
}

TEST(ResourcesGenerator, AStopFromAnItemSubscriberEndsTheRunAfterThatItem) {
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator("Potion", 1.0f);
    EventRecorder recorder;
    recorder.Follow(*generator);
    // Subscribed after the recorder, so the item is noted before the stop it causes.
    generator->GeneratedCallback.Subscribe([generator](IBaseResource*) { generator->StopGenerating(); });
    generator->Init(s.creator);
    generator->StartGenerating();
    recorder.Take();

    s.StepFrames(2);
    // No start follows the stop: the run has to notice that it was ended from inside its own item
    // event before it begins another cycle.
    EXPECT_EQ(recorder.Take(), (Events{"p=0.5", "p=0", "item:Potion", "stopped"}));
    s.StepFrames(4);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_FALSE(generator->IsGenerating());
}

TEST(ResourcesGenerator, ARestartFromAnItemSubscriberLeavesOneRun) {
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator("Potion", 1.0f);
    EventRecorder recorder;
    recorder.Follow(*generator);
    bool restarted = false;
    generator->GeneratedCallback.Subscribe([&](IBaseResource*) {
        // Lets only the first item restart the run. Without the flag each item would do so, and
        // the second cycle below would show another stop.
        if (restarted) return;
        restarted = true;
        generator->StartGenerating();
    });
    generator->Init(s.creator);
    generator->StartGenerating();
    s.StepFrames(2);
    // The old run ends with its item; only the new run's cycle start follows.
    EXPECT_EQ(recorder.Take(), (Events{"stopped", "started", "p=0", "p=0.5", "p=0", "item:Potion", "stopped",
                                       "started", "p=0"}));
    s.StepFrames(2);
    // A single set of events per cycle shows that the old run is gone. Two live runs would report
    // everything twice.
    EXPECT_EQ(recorder.Take(), (Events{"p=0.5", "p=0", "item:Potion", "started", "p=0"}));
}

TEST(ResourcesGenerator, ADurationOfZeroMakesOneItemPerFrameAndSaysSoOnce) {
    GeneratorScene s(0.5f);
    ResourcesGenerator* generator = s.Generator("Herb", 0.0f);
    EventRecorder recorder;
    recorder.Follow(*generator);
    generator->Init(s.creator);
    LogCapture log;

    generator->StartGenerating();
    // With no time to wait, the first item is made inside StartGenerating, before any frame. Three
    // frames then bring the total to 4.
    EXPECT_EQ(recorder.items.size(), 1u);
    s.StepFrames(3);
    EXPECT_EQ(recorder.items.size(), 4u);
    // The warning is given once for the run, not once for each of the four items.
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Generator: generationDuration must be greater than 0; one item is made per frame."),
              1);
}
