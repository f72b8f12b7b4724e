// The shop level as the app runs it: one headless frame with the player walking circles under the
// joystick, and collecting what one window frame draws. The goal behind the first: ten minutes of
// game time (36,000 frames at 60 per second) well under ten seconds, i.e. far below 0.27 ms a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "app/GameSession.h"
#include "app/RenderList.h"
#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "game/player/Player.h"

namespace {

using magicshop::app::AppOptions;
using magicshop::app::GameSession;

struct ShopRun {
    std::shared_ptr<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
    std::unique_ptr<GameSession> session;
    std::int64_t frame = 0;

    ShopRun() {
        magicshop::MC::RemoveInstance();
        AppOptions options;
        options.headless = true;
        options.logLevel = magicshop::app::ConsoleLogLevel::Error;
        options.dataDir = (std::filesystem::temp_directory_path() / "magicshop-bench-data").string();
        session = std::make_unique<GameSession>(options, clock);
        std::string error;
        if (!session->Start(error)) engine::Log::Error("shop bench: " + error);
    }
    void Step() {
        clock->Set(static_cast<double>(++frame) / 60.0);
        session->Step();
    }
};

void BM_ShopHeadlessFrame(benchmark::State& state) {
    ShopRun run;
    // A slow circle: the stick turns once every four seconds, so the player walks, turns and
    // bumps along the walls the whole time.
    auto& input = run.session->Input();
    int step = 0;
    for (auto _ : state) {
        float a = static_cast<float>(step++) * 0.026f;
        // Drag from the centre of the screen: the pointer source turns it into the stick.
        if (step == 1) input.PointerDown(0, {270, 480});
        input.PointerMove(0, {270 + 60 * std::sin(a), 480 + 60 * std::cos(a)});
        run.Step();
    }
    state.SetItemsProcessed(state.iterations());
    // How far the player got: zero would mean the benchmark measured a player standing still.
    if (magicshop::Player* player = run.session->FindPlayer())
        state.counters["player_x"] = player->GetTransform().Position().x;
}
BENCHMARK(BM_ShopHeadlessFrame);

void BM_ShopRenderList(benchmark::State& state) {
    ShopRun run;
    run.Step();
    magicshop::app::RenderList list;
    for (auto _ : state) {
        list.Build(run.session->GetScene());
        benchmark::DoNotOptimize(list.Count(magicshop::app::RenderPass::Opaque));
    }
}
BENCHMARK(BM_ShopRenderList);

}  // namespace
