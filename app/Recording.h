#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/JoystickSource.h"

namespace magicshop::app {

// What a run needs to be played again exactly, as written by --record and read by --replay:
// the program's version and the level's hash (a recording fits only the program and level that
// made it), the seed and the platform's settings, the local date and time the run started at, and
// for every frame the clock's time, the joystick's state and the input calls (presses on the
// screen, keys) and app pauses that came before it.
//
// The file is text, one line per entry; numbers that must come back bit for bit are hexadecimal
// floats. The last line carries the frame count and a hash of every line before it, so a file cut
// short or changed by hand is refused instead of replaying something else.
struct Recording {
    // Something from outside that came before a frame.
    struct Entry {
        enum class Kind { Input, Pause, Resume };
        Kind kind = Kind::Input;
        engine::InputEvent input;
    };
    struct Frame {
        double time = 0;  // the clock's seconds when the frame ran
        engine::JoystickState stick;
        std::vector<Entry> before;
    };

    std::string version;
    std::uint64_t levelHash = 0;
    std::uint64_t seed = 1;
    bool mobile = false;
    int width = 540;
    int height = 960;
    std::string localTime;  // "YYYY-MM-DD HH:MM:SS"
    std::vector<Frame> frames;
    // Entries after the last frame (the pause of the app's end).
    std::vector<Entry> after;

    std::string ToText() const;
    // False with the reason (one line, naming `name`) when the text is not a whole recording.
    static bool Parse(const std::string& text, const std::string& name, Recording& out, std::string& error);
};

// FNV-1a over the bytes: the level's hash and the recording's check.
std::uint64_t HashText(const std::string& text);

// The program's version, from the build.
const char* ProgramVersion();

}  // namespace magicshop::app
