#pragma once
#include <string>
#include <vector>

#include "engine/input/ScriptSource.h"

namespace magicshop::app {

// A timed list of stick positions read from a JSON file:
//   {"steps": [{"duration": 2.5, "direction": {"x": 0, "y": 1}},   pressed, pointing up
//              {"duration": 1, "pressed": false}]}                  released
// `pressed` defaults to true; `direction` to no deflection (a press that does not move the
// stick). Each step lasts `duration` seconds of game time, one after another. A direction longer
// than 1 leans all the way in its heading. With "repeat": true beside "steps" the script plays
// in a loop for as long as the run lasts.
class JoystickScript {
public:
    // False with a one-line reason naming the file when it cannot be read or a step is wrong.
    // `repeat`, when given, tells whether the script asks to loop.
    static bool Load(const std::string& path, std::vector<engine::JoystickScriptStep>& steps,
                     std::string& error, bool* repeat = nullptr);
    static bool Parse(const std::string& text, const std::string& sourceName,
                      std::vector<engine::JoystickScriptStep>& steps, std::string& error,
                      bool* repeat = nullptr);
};

}  // namespace magicshop::app
