#include "app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include <unistd.h>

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

// The resident memory of this process in kilobytes (Linux); -1 when it cannot be read.
long ResidentKilobytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    if (read != 2) return -1;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// --progress-every: one line on standard output each time the game clock passes a multiple of the
// interval, for long runs watched by a script (scripts/soak reads the resident memory from it).
class Progress {
public:
    explicit Progress(double every) : every_(every), next_(every) {
        // The first reading's own allocations (the file handle and its buffer) would otherwise
        // show as growth at the second reading.
        if (every_ > 0) ResidentKilobytes();
    }
    void Frame(std::int64_t frame, double gameSeconds) {
        if (every_ <= 0 || gameSeconds + 1e-9 < next_) return;
        while (next_ <= gameSeconds + 1e-9) next_ += every_;
        Print(frame, gameSeconds);
    }
    // The run's end: its last interval, when the run stopped a frame short of its boundary (the
    // scene's summed frame times reach the end a little before the clock does).
    void End(std::int64_t frame, double gameSeconds) {
        if (every_ > 0 && gameSeconds > next_ - every_ + 0.5 * every_) Print(frame, gameSeconds);
    }

private:
    static void Print(std::int64_t frame, double gameSeconds) {
        std::printf("progress game_seconds=%.3f frames=%lld rss_kb=%ld\n", gameSeconds,
                    static_cast<long long>(frame), ResidentKilobytes());
        std::fflush(stdout);
    }

    double every_;
    double next_;
};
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
    Progress progress(options.progressEvery.value_or(0));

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
        if (options.progressEvery) progress.Frame(frame, clock->Now());
    }
    if (options.progressEvery) progress.End(frame, clock->Now());
    return FinishRun(session, "headless", endedBy, times, SecondsSince(loopStart), loadSeconds);
}

}  // namespace magicshop::app
