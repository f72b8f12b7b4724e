/*
 * Turns the results of a run into one JSON document and writes it to a file. Write gets the text
 * from ToJson, which lays out the facts of the run itself and nests the gameplay figures built by
 * the file-local Figures. The ordered JSON type keeps keys in insertion order, so the order of the
 * assignments is the order in the file.
 */
#include "app/Report.h"

#include <nlohmann/json.hpp>

#include "engine/storage/Storage.h"

namespace magicshop::app {

namespace {

nlohmann::ordered_json Figures(const RunFigures& f) {
    nlohmann::ordered_json json;
    auto milestones = [](const std::vector<RunFigures::Milestone>& list) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& m : list) out.push_back({{"name", m.name}, {"time", m.time}});
        return out;
    };
    // An empty optional becomes null and its key stays, so a reader can tell "unknown" or "never
    // happened" from a real 0.
    auto optional = [](const auto& value) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    };
    json["tutorial_steps"] = milestones(f.tutorialSteps);
    json["tutorial_completed"] = optional(f.tutorialCompleted);
    json["buildings"] = milestones(f.buildings);
    json["build_queue"] = {{"length", f.queueLength}, {"built", f.queueBuilt}};
    json["coins_earned"] = f.coinsEarned;
    json["coins_spent"] = f.coinsSpent;
    json["last_coin_earned"] = optional(f.lastCoinEarned);
    nlohmann::ordered_json samples = nlohmann::ordered_json::array();
    // Each row is a bare array matched by position to "columns" below, so the two must change
    // together: time 5, wallet 30, earned 50, spent 20 and 2 buildings give [5.0, 30, 50, 20, 2].
    for (const auto& s : f.samples)
        samples.push_back({s.time, s.wallet, s.earned, s.spent, s.buildings});
    json["wallet_over_time"] = {{"columns", {"time", "wallet", "earned", "spent", "buildings"}}, {"rows", samples}};
    json["items_produced"] = f.produced;
    json["items_sold"] = f.sold;
    json["items_trashed"] = f.trashed;
    json["customers_served"] = optional(f.customersServed);
    json["longest_customer_wait"] = optional(f.longestCustomerWait);
    nlohmann::ordered_json upgrades = nlohmann::ordered_json::array();
    for (const auto& u : f.upgrades)
        upgrades.push_back({{"name", u.name}, {"level", u.level}, {"via", u.via}, {"time", u.time}});
    json["upgrades_bought"] = upgrades;
    json["idle_seconds"] = f.idleSeconds;
    return json;
}

}  // namespace

std::string RunReport::ToJson() const {
    nlohmann::ordered_json json;
    json["version"] = version;
    json["mode"] = mode;
    json["platform"] = platform;
    json["ended_by"] = endedBy;
    json["seed"] = seed;
    json["fixed_dt"] = fixedDt;
    json["screen"] = {{"width", screenWidth}, {"height", screenHeight}};
    json["frames"] = frames;
    json["game_seconds"] = gameSeconds;
    json["wall_seconds"] = wallSeconds;
    json["load_seconds"] = loadSeconds;
    json["frame_ms_p50"] = frameMsP50;
    json["frame_ms_p99"] = frameMsP99;
    json["frame_ms_max"] = frameMsMax;
    // Without a split these four keys are left out, while the player's keys below stay as null
    // when there is no player.
    if (hasFrameSplit) {
        json["game_ms_p50"] = gameMsP50;
        json["game_ms_p99"] = gameMsP99;
        json["draw_ms_p50"] = drawMsP50;
        json["draw_ms_p99"] = drawMsP99;
    }
    if (hasPlayer) {
        json["player_position"] = {{"x", playerPosition.x}, {"y", playerPosition.y}, {"z", playerPosition.z}};
        json["player_heading"] = playerHeadingDegrees;
    } else {
        json["player_position"] = nullptr;
        json["player_heading"] = nullptr;
    }
    json["autopilot"] = autopilot;
    json["figures"] = Figures(figures);
    if (autopilot) json["autopilot_goals"] = autopilotGoals;
    // Strings must be valid UTF-8, or dump throws.
    return json.dump(2) + "\n";
}

// `error` is set only on failure and otherwise keeps what the caller had in it.
bool RunReport::Write(const std::string& path, std::string& error) const {
    if (!engine::Storage::AtomicWriteAllText(path, ToJson())) {
        error = "cannot write the report " + path;
        return false;
    }
    return true;
}

}  // namespace magicshop::app
