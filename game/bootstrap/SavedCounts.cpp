/*
 * Repairs negative coin counts in place and reports each repair; absent records are skipped and
 * counts of zero or more stay untouched.
 */
#include "game/bootstrap/SavedCounts.h"

namespace magicshop {
namespace {

std::string Clamped(const char* what, int value) {
    return std::string("The saved ") + what + " holds " + std::to_string(value) + " coins: it is loaded as 0";
}

}  // namespace

std::vector<std::string> ClampNegativeCounts(ProjectData& data) {
    std::vector<std::string> changes;
    if (data.playerDb && data.playerDb->coins.Value() < 0) {
        // The message must be built before the reset, because it quotes the old count.
        changes.push_back(Clamped("wallet", data.playerDb->coins.Value()));
        data.playerDb->coins.SetValue(0);
    }
    if (data.levelDb && data.levelDb->cashboxCoins < 0) {
        changes.push_back(Clamped("cashbox", data.levelDb->cashboxCoins));
        data.levelDb->cashboxCoins = 0;
    }
    return changes;
}

}  // namespace magicshop
