// One autopilot playthrough of the shop level at the default frame delta, to the last building
// (or 30 game minutes on a level whose queue is shorter): the goal is at least 200 game seconds
// per wall second on one core. The counter "speedup" is game time over wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/GameSession.h"
#include "core/registry/MC.h"
#include "engine/base/Log.h"

namespace {

void BM_AutopilotPlaythrough(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        magicshop::MC::RemoveInstance();
        const auto data = std::filesystem::temp_directory_path() / "magicshop-bench-autopilot";
        std::filesystem::remove_all(data);
        magicshop::app::AppOptions options;
        options.headless = true;
        options.autopilot = true;
        options.untilBuilt = true;
        options.seconds = 30 * 60;
        options.logLevel = magicshop::app::ConsoleLogLevel::Error;
        options.dataDir = data.string();
        auto clock = std::make_shared<engine::VirtualClock>();
        magicshop::app::GameSession session(options, clock);
        std::string error;
        if (!session.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        std::string endedBy;
        std::int64_t frame = 0;
        while (!session.ReachedEnd(endedBy)) {
            clock->Set(static_cast<double>(++frame) * options.fixedDt);
            session.Step();
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += session.GetScene().GetTime().time;
        session.End();
    }
    state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_AutopilotPlaythrough)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
