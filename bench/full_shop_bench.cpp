// The whole shop as a player who has finished it plays it: the real level started from a saved
// game in which every station is built, every upgrade is at the highest level its shop item sells
// (so the customer capacity is the largest), the tutorial is done and the wallet is full; the
// autopilot plays (a build without one has the player walk slow circles under the joystick; the
// "autopilot" counter says which was measured). Goal: under 0.1 ms a frame on one core (0.6 % of
// a 60 Hz frame).
//
// The saved game is made by the game itself: a first run on an empty data directory loads the
// level, the fixture marks every building of the level built and every upgrade at its top in the
// loaded records, and that run's pause writes them; the measured run starts from that file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "core/registry/MC.h"
#include "engine/base/Log.h"
#include "game/bootstrap/LocalDB.h"
#include "game/production/BuildingController.h"
#include "game/tutorials/TutorialController.h"
#include "game/upgrades/UpgradeShopLogic.h"

namespace {

using magicshop::app::AppOptions;

// Turns the autopilot on where the program has one; false where it has not.
template <typename Options>
bool UseAutopilot(Options& options) {
    if constexpr (requires { options.autopilot = true; }) {
        options.autopilot = true;
        return true;
    } else {
        return false;
    }
}
using magicshop::app::GameSession;

struct FullShopRun {
    std::shared_ptr<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
    std::unique_ptr<GameSession> session;
    std::int64_t frame = 0;
    int buildings = 0;
    int upgrades = 0;

    static AppOptions Options(const std::string& dataDir) {
        AppOptions options;
        options.headless = true;
        options.logLevel = magicshop::app::ConsoleLogLevel::Error;
        options.dataDir = dataDir;
        return options;
    }

    bool Start(const std::string& dataDir, std::string& error, bool autopilot = false) {
        magicshop::MC::RemoveInstance();
        clock = std::make_shared<engine::VirtualClock>();
        frame = 0;
        AppOptions options = Options(dataDir);
        playing = autopilot && UseAutopilot(options);
        session = std::make_unique<GameSession>(options, clock);
        return session->Start(error);
    }
    bool playing = false;  // the autopilot plays
    void Step() {
        clock->Set(static_cast<double>(++frame) / 60.0);
        session->Step();
    }

    // Everything built, every upgrade at its top, the tutorial over: written by the pause of End.
    bool MakeFinishedSave(const std::string& dataDir, std::string& error) {
        std::filesystem::remove_all(dataDir);
        if (!Start(dataDir, error)) return false;
        Step();
        engine::Scene& scene = session->GetScene();
        auto locals = scene.FindObjectsOfType<magicshop::LocalDB>(true);
        if (locals.empty()) {
            error = "the level has no LocalDB";
            return false;
        }
        magicshop::ProjectData& data = locals.front()->GetProjectData();
        if (!data.levelDb || !data.upgradeDb || !data.tutorialDb || !data.playerDb) {
            error = "the saved game was not loaded";
            return false;
        }
        for (auto* building : scene.FindObjectsOfType<magicshop::BuildingController>(true)) {
            data.levelDb->buildingsDataDictionary.Set(building->InstanceId(), 0);
            ++buildings;
        }
        for (auto* item : scene.FindObjectsOfType<magicshop::UpgradeShopLogic>(true)) {
            magicshop::UpgradeData* upgrade = item->bindedUpgrade.Get();
            if (upgrade == nullptr) continue;
            data.upgradeDb->upgradeLvls.Set(upgrade->Id(), item->maxLvl);
            ++upgrades;
        }
        for (auto* tutorials : scene.FindObjectsOfType<magicshop::TutorialController>(true))
            data.tutorialDb->tutorialIndex = tutorials->TutorialCount();
        data.playerDb->coins.SetValue(1000000);
        session->End();
        if (session->LastSaveFailed()) {
            error = "the finished shop could not be saved";
            return false;
        }
        session.reset();
        return true;
    }
};

void BM_FullShopFrame(benchmark::State& state) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / "magicshop-bench-full-shop").string();
    FullShopRun run;
    std::string error;
    if (!run.MakeFinishedSave(dataDir, error) || !run.Start(dataDir, error, true)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& input = run.session->Input();
    // A minute of play first: stations produce, customers come in up to the largest capacity.
    int step = 0;
    auto frame = [&] {
        if (!run.playing) {
            float a = static_cast<float>(step++) * 0.026f;
            if (step == 1) input.PointerDown(0, {270, 480});
            input.PointerMove(0, {270 + 60 * std::sin(a), 480 + 60 * std::cos(a)});
        }
        run.Step();
    };
    for (int i = 0; i < 3600; ++i) frame();
    for (auto _ : state) frame();
    state.counters["buildings"] = run.buildings;
    state.counters["upgrades"] = run.upgrades;
    state.counters["autopilot"] = run.playing ? 1 : 0;
    state.counters["objects"] = static_cast<double>(run.session->GetScene().ObjectCount());
    run.session->End();
}
BENCHMARK(BM_FullShopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
