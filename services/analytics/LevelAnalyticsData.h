#pragma once
#include <string>

#include "services/analytics/LevelResult.h"

namespace magicshop {

// The result of one level, for the level-end event ("level_completed" or "level_failed" with the
// level's id and number). Nothing in the game sends it; it is part of the analytics interface.
struct LevelAnalyticsData {
    static constexpr const char* LevelIDName = "level_id";
    static constexpr const char* LevelNumberName = "level_number";

    LevelAnalyticsData(int levelNumber, std::string levelId, LevelResult result)
        : LevelNumber(levelNumber), LevelID(std::move(levelId)), levelResult(result) {}

    int LevelNumber = 0;
    std::string LevelID;
    LevelResult levelResult = LevelResult::Win;

    // "level_completed" for Win, "level_failed" for Lose.
    const char* GetResult() const {
        return levelResult == LevelResult::Lose ? "level_failed" : "level_completed";
    }
};

}  // namespace magicshop
