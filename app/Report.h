#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"

namespace magicshop::app {

// What a run reports at its end (--report FILE). Wall-clock figures (wall_seconds, load_seconds and
// the frame_ms_* figures) differ between runs; everything else is the same for the same seed,
// level and joystick script.
struct RunReport {
    std::string mode;      // "headless" or "window"
    std::string platform;  // "desktop" or "mobile"
    std::string endedBy;   // "seconds", "frames", "signal", "window closed"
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

    // The report as indented JSON text.
    std::string ToJson() const;
    // False with the reason when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;
};

}  // namespace magicshop::app
