/*
 * Drives coroutines through a scene with a fixed frame length and checks in which frame a wait
 * ends and what stops a routine. A component starts a routine, which runs at once to its first
 * wait; after that it is resumed as frames are stepped. Logs, counters and flags belong to the
 * test and are passed by reference, so their values show how far a routine got, while handles tell
 * whether it is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"

using namespace engine;

namespace {

struct Host : Component {};

// Passes through three kinds of wait in turn; the last log entry tells which one it has reached.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitForSeconds(0.5);
    log.push_back("scaled");
    co_await WaitForSecondsRealtime(1.0);
    log.push_back("real");
}

RoutineOf<int> Answer(std::vector<std::string>& log) {
    co_await WaitForSeconds(0.1);
    log.push_back("inner");
    co_return 42;
}

// The co_await runs Answer to its end and yields its co_return value, so inner is logged before
// after.
Routine Outer(std::vector<std::string>& log, int& result) {
    log.push_back("outer");
    result = co_await Answer(log);
    log.push_back("after");
}

// Counts before it waits, so the total is one for the start plus one for each frame in which it is
// resumed.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

}  // namespace

TEST(Routines, EachWaitResumesAtItsTime) {
    SceneHarness h(0.1f);
    auto* host = h.GetScene().CreateGameObject()->AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle handle = host->StartRoutine(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"begin"}) << "a routine runs at once up to its first wait";
    h.Step();
    EXPECT_EQ(log.back(), "frame");
    h.StepFrames(4);  // 0.4 s of 0.5
    EXPECT_EQ(log.back(), "frame");
    // This is the fifth frame since the scaled wait began, which completes its 0.5 s.
    h.Step();
    EXPECT_EQ(log.back(), "scaled");
    EXPECT_TRUE(handle.IsRunning());
    // Ten frames of 0.1 s cover the realtime wait of 1 s, and the routine ends right after it.
    h.StepFrames(10);
    EXPECT_EQ(log.back(), "real");
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(h.GetScene().Routines().RunningCount(), 0u);
}

TEST(Routines, ScaledWaitsFollowTimeScaleRealWaitsDoNot) {
    SceneHarness h(0.1f);
    h.GetScene().GetTime().timeScale = 0.5f;
    auto* host = h.GetScene().CreateGameObject()->AddComponent<Host>();
    bool scaled = false, real = false;
    // The flag is a parameter, not a capture: a coroutine keeps its parameters in its own frame,
    // while captures live in the lambda object, which is gone after this statement.
    host->StartRoutine([](bool& done) -> Routine {
        co_await WaitForSeconds(1.0);
        done = true;
    }(scaled));
    host->StartRoutine([](bool& done) -> Routine {
        co_await WaitForSecondsRealtime(1.0);
        done = true;
    }(real));
    h.StepFrames(10);  // 1 s real, 0.5 s scaled
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    // Twenty frames make 2 s of real time, which at a scale of 0.5 is the full scaled second.
    h.StepFrames(10);
    EXPECT_TRUE(scaled);
}

TEST(Routines, WaitUntilAndNestedRoutineWithValue) {
    SceneHarness h(0.05f);
    auto* host = h.GetScene().CreateGameObject()->AddComponent<Host>();
    bool flag = false;
    bool passed = false;
    host->StartRoutine([](bool& f, bool& p) -> Routine {
        co_await WaitUntil([&f] { return f; });
        p = true;
    }(flag, passed));
    h.StepFrames(3);
    EXPECT_FALSE(passed);
    flag = true;
    h.Step();
    EXPECT_TRUE(passed);

    std::vector<std::string> log;
    int result = 0;
    host->StartRoutine(Outer(log, result));
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    h.StepFrames(2);  // 0.1 s
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "after"}));
    EXPECT_EQ(result, 42);
}

TEST(Routines, StopByHandleByHostAndByDeactivationOrDestruction) {
    SceneHarness h;
    Scene& s = h.GetScene();
    GameObject* o = s.CreateGameObject();
    auto* host = o->AddComponent<Host>();
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(Forever(a));
    RoutineHandle hb = host->StartRoutine(Forever(b));
    h.StepFrames(2);
    EXPECT_EQ(a, 3);
    host->StopRoutine(ha);
    h.StepFrames(2);
    EXPECT_EQ(a, 3);
    // One tick from the start and four from frames: stopping the other routine of the same host
    // left this one running.
    EXPECT_EQ(b, 5);
    host->StopAllRoutines();
    EXPECT_FALSE(hb.IsRunning());

    int c = 0;
    RoutineHandle hc = host->StartRoutine(Forever(c));
    o->SetActive(false);
    EXPECT_FALSE(hc.IsRunning()) << "deactivating the host's object stops its routines";
    o->SetActive(true);
    h.StepFrames(2);
    // Only the tick from the start is there: activating the object again does not revive a stopped
    // routine.
    EXPECT_EQ(c, 1);

    int d = 0;
    RoutineHandle hd = host->StartRoutine(Forever(d));
    s.Destroy(o);
    h.Step();
    EXPECT_FALSE(hd.IsRunning());
    EXPECT_EQ(s.Routines().RunningCount(), 0u);
}

TEST(Routines, CannotStartOnInactiveObjectAndDisablingTheComponentKeepsThemRunning) {
    SceneHarness h;
    GameObject* o = h.GetScene().CreateGameObject("Sleeper");
    auto* host = o->AddComponent<Host>();
    int n = 0;
    // Disabling the component leaves its object active, so the start below is accepted and two
    // frames bring the count to 1 + 2 = 3.
    host->SetEnabled(false);
    RoutineHandle running = host->StartRoutine(Forever(n));
    h.StepFrames(2);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(running.IsRunning());
    o->SetActive(false);
    RoutineHandle refused = host->StartRoutine(Forever(n));
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(h.GetLog().Contains(LogLevel::Warning, "'Sleeper' is inactive"));
}

TEST(Routines, RoutineThatStopsItselfEndsCleanly) {
    SceneHarness h;
    auto* host = h.GetScene().CreateGameObject()->AddComponent<Host>();
    int after = 0;
    host->StartRoutine([](Host* self, int& n) -> Routine {
        co_await NextFrame();
        // Called from inside the routine being resumed, so the stop must let the running code go
        // on to its next wait and end it there.
        self->StopAllRoutines();
        co_await NextFrame();  // never resumed
        ++n;
    }(host, after));
    h.StepFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(h.GetScene().Routines().RunningCount(), 0u);
}

TEST(Routines, ARoutineOfAHostDestroyedThisFrameDoesNotResume) {
    SceneHarness h;
    Scene& s = h.GetScene();
    GameObject* o = s.CreateGameObject();
    auto* host = o->AddComponent<Host>();
    int n = 0;
    host->StartRoutine(Forever(n));
    s.Destroy(o);  // deferred: the object lives in memory until the end of the frame
    h.Step();
    // The one tick comes from the start; the pending destruction already keeps the routine from
    // resuming in the same frame.
    EXPECT_EQ(n, 1);
}

TEST(Routines, DeactivationStopsOnlyTheHostsOwnRoutinesAlsoAfterItsEarlierOnesEnded) {
    SceneHarness h;
    Scene& s = h.GetScene();
    GameObject* first = s.CreateGameObject();
    GameObject* second = s.CreateGameObject();
    GameObject* idle = s.CreateGameObject();  // never runs a routine
    auto* a = first->AddComponent<Host>();
    auto* b = second->AddComponent<Host>();
    idle->AddComponent<Host>();
    int ta = 0, tb = 0;
    RoutineHandle ha = a->StartRoutine(Forever(ta));
    RoutineHandle hb = b->StartRoutine(Forever(tb));
    // Its host has started nothing, and deactivating it must leave the routines of the other two
    // hosts alone.
    idle->SetActive(false);
    first->SetActive(false);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_TRUE(hb.IsRunning());
    h.StepFrames(3);  // the stopped routine leaves the scheduler's list
    EXPECT_EQ(tb, 4);
    // The host starts again after all its routines were cleared away: it is stopped again.
    first->SetActive(true);
    int again = 0;
    RoutineHandle h2 = a->StartRoutine(Forever(again));
    h.Step();
    first->SetActive(false);
    EXPECT_FALSE(h2.IsRunning());
    // One tick from the start and one from the single step before the deactivation.
    EXPECT_EQ(again, 2);
    EXPECT_TRUE(hb.IsRunning());
    // The routine of b is the only one left; the one just stopped no longer counts, even before
    // another frame is stepped.
    EXPECT_EQ(s.Routines().RunningCount(), 1u);
}
