#include "app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/FrameTimes.h"
#include "app/GameSession.h"
#include "app/RunEnd.h"
#include "app/SignalHandling.h"

namespace magicshop::app {
namespace {
using WallTime = std::chrono::steady_clock;
double SecondsSince(WallTime::time_point start) {
    return std::chrono::duration<double>(WallTime::now() - start).count();
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    auto loadStart = WallTime::now();
    auto clock = std::make_shared<engine::VirtualClock>();
    GameSession session(options, clock);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "magicshop: %s\n", error.c_str());
        return 1;
    }
    double loadSeconds = SecondsSince(loadStart);

    FrameTimes times;  // the same few kilobytes for a run of any length

    std::string endedBy;
    auto loopStart = WallTime::now();
    // The clock is advanced in whole frames counted from zero, so that rounding does not add up
    // over a long run.
    std::int64_t frame = 0;
    while (!session.ReachedEnd(endedBy)) {
        if (SignalHandling::StopRequested()) {
            endedBy = "signal";
            break;
        }
        ++frame;
        clock->Set(static_cast<double>(frame) * options.fixedDt);
        auto frameStart = WallTime::now();
        session.Step();
        times.Add(std::chrono::duration<double, std::milli>(WallTime::now() - frameStart).count());
    }
    return FinishRun(session, "headless", endedBy, times, SecondsSince(loopStart), loadSeconds);
}

}  // namespace magicshop::app
