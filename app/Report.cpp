#include "app/Report.h"

#include <nlohmann/json.hpp>

#include "engine/storage/Storage.h"

namespace magicshop::app {

std::string RunReport::ToJson() const {
    nlohmann::ordered_json json;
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
    return json.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path, std::string& error) const {
    if (!engine::Storage::AtomicWriteAllText(path, ToJson())) {
        error = "cannot write the report " + path;
        return false;
    }
    return true;
}

}  // namespace magicshop::app
