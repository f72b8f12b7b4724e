#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace magicshop::app {

// The designer's figures of a run, gathered from what the game announces (app/RunObserver.h).
struct RunFigures {
    struct Milestone {
        std::string name;
        double time = 0;  // game seconds
    };
    struct Sample {
        double time = 0;
        int wallet = 0;
        long earned = 0;
        long spent = 0;
        int buildings = 0;
    };
    struct Upgrade {
        std::string name;
        int level = 0;
        std::string via;  // "coins" or "advertisement"
        double time = 0;
    };
    std::vector<Milestone> tutorialSteps;  // each step's completion
    std::optional<double> tutorialCompleted;
    std::vector<Milestone> buildings;      // each building's completion
    int queueLength = 0;                   // stations in the build queue
    int queueBuilt = 0;                    // of them built at the end
    long coinsEarned = 0;
    long coinsSpent = 0;
    std::optional<double> lastCoinEarned;  // game seconds
    std::vector<Sample> samples;           // a point every 5 s at first (WalletCurve.h), and the end
    std::map<std::string, int> produced;
    std::map<std::string, int> sold;
    std::map<std::string, int> trashed;
    std::optional<int> customersServed;       // unknown to a level without customers
    std::optional<double> longestCustomerWait;
    std::vector<Upgrade> upgrades;
    double idleSeconds = 0;
};

// True when a run stopped earning: sites are left to build, yet no coin came in for `window`
// game seconds before its end (or none ever did after `window` seconds of play).
bool StoppedEarning(const RunFigures& figures, double gameSeconds, double window);

// What a run reports at its end (--report FILE). Wall-clock figures (wall_seconds, load_seconds and
// the frame_ms_* figures) differ between runs; everything else is the same for the same seed,
// level and joystick script.
struct RunReport {
    std::string mode;      // "headless" or "window"
    std::string platform;  // "desktop" or "mobile"
    std::string endedBy;   // "seconds", "frames", "signal", "window closed", "replay"
    std::string version;   // the program's
    bool autopilot = false;
    std::uint64_t seed = 1;
    double fixedDt = 0;   // headless frame delta; 0 in the window (wall-clock frames)
    int screenWidth = 0;  // the screen the interface was laid out on, in pixels
    int screenHeight = 0;
    std::int64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;  // the frame loop
    double loadSeconds = 0;  // start-up: level, navigation, window
    double frameMsP50 = 0;
    double frameMsP99 = 0;
    double frameMsMax = 0;
    // In the window, each frame split into the game's step and the drawing (scene, interface and
    // the buffer swap); absent headless, where a frame is all game.
    bool hasFrameSplit = false;
    double gameMsP50 = 0;
    double gameMsP99 = 0;
    double drawMsP50 = 0;
    double drawMsP99 = 0;
    bool hasPlayer = false;
    engine::Vector3 playerPosition;
    float playerHeadingDegrees = 0;
    RunFigures figures;
    std::map<std::string, int> autopilotGoals;  // goals the bot took up, by name

    // The report as indented JSON text.
    std::string ToJson() const;
    // False with the reason when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;
};

}  // namespace magicshop::app
