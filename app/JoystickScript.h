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
// than 1 leans all the way in its heading.
class JoystickScript {
public:
    // False with a one-line reason naming the file when it cannot be read or a step is wrong.
    static bool Load(const std::string& path, std::vector<engine::JoystickScriptStep>& steps,
                     std::string& error);
    static bool Parse(const std::string& text, const std::string& sourceName,
                      std::vector<engine::JoystickScriptStep>& steps, std::string& error);
};

}  // namespace magicshop::app
