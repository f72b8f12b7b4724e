/*
 * Turns the JSON text of a joystick script into a list of timed stick steps, or into a one-line
 * reason why it cannot be used. Load reads the text from storage and hands it to Parse, which
 * checks the outer shape and the loop flag before it goes through the steps in order. The helpers
 * give only the bare problem, and Parse puts the script's name and the step's index in front. The
 * first bad step rejects the whole script.
 */
#include "app/JoystickScript.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/storage/Storage.h"

namespace magicshop::app {
namespace {

using Json = nlohmann::json;

// False has two meanings, told apart by `problem`: left empty, the member is absent; filled, its
// value is unusable. The caller must pass `problem` in empty, since the last return tests it.
bool ReadNumber(const Json& object, const char* name, double& out, std::string& problem) {
    auto it = object.find(name);
    if (it == object.end()) return false;
    if (!it->is_number()) {
        problem = std::string(name) + " must be a number";
        return false;
    }
    out = it->get<double>();
    if (!std::isfinite(out)) problem = std::string(name) + " must be finite";
    return problem.empty();
}

// The number named by the JSON reader's overflow message ("number overflow parsing '1e400'").
std::string OverflowingNumber(const std::string& message) {
    size_t open = message.find('\'');
    size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
    if (close == std::string::npos) return "a number";
    return message.substr(open + 1, close - open - 1);
}

// One step, or the reason it is wrong.
bool ReadStep(const Json& json, engine::JoystickScriptStep& step, std::string& problem) {
    if (!json.is_object()) {
        problem = "expected an object";
        return false;
    }
    // Duration is the one required member, so its absence, which leaves `problem` empty, becomes
    // an error here.
    if (!ReadNumber(json, "duration", step.duration, problem)) {
        if (problem.empty()) problem = "has no duration";
        return false;
    }
    if (step.duration < 0) {
        problem = "duration must be seconds of 0 or more";
        return false;
    }
    if (auto pressed = json.find("pressed"); pressed != json.end()) {
        if (!pressed->is_boolean()) {
            problem = "pressed must be true or false";
            return false;
        }
        step.pressed = pressed->get<bool>();
    }
    if (auto direction = json.find("direction"); direction != json.end()) {
        if (!direction->is_object()) {
            problem = "direction must be an object {\"x\": ..., \"y\": ...}";
            return false;
        }
        double x = 0, y = 0;
        // A missing x or y keeps its 0; only a filled `problem` rejects the step.
        if (!ReadNumber(*direction, "x", x, problem) && !problem.empty()) return false;
        if (!ReadNumber(*direction, "y", y, problem) && !problem.empty()) return false;
        // A stick leans at most all the way: a longer direction keeps its heading at length 1.
        // Shortened here, in double precision, where any finite length still has one.
        double length = std::hypot(x, y);
        // {3, 4} has length 5 and becomes {0.6, 0.8}, while {0.3, 0.4} stays a half lean.
        if (length > 1) {
            x /= length;
            y /= length;
        }
        step.direction = {static_cast<float>(x), static_cast<float>(y)};
    }
    return true;
}

}  // namespace

bool JoystickScript::Load(const std::string& path, std::vector<engine::JoystickScriptStep>& steps,
                          std::string& error, bool* repeat) {
    std::string text;
    // A failed read returns before Parse, so `steps` and `repeat` keep what the caller had in
    // them.
    if (!engine::Storage::ReadAllText(path, text)) {
        error = "cannot read the joystick script " + path;
        return false;
    }
    return Parse(text, path, steps, error, repeat);
}

bool JoystickScript::Parse(const std::string& text, const std::string& sourceName,
                           std::vector<engine::JoystickScriptStep>& steps, std::string& error, bool* repeat) {
    // The outputs are reset first, so every failure below leaves an empty list and no loop.
    steps.clear();
    if (repeat != nullptr) *repeat = false;
    Json json;
    // The overflow handler must stand before the general one: out_of_range derives from
    // Json::exception and would otherwise be reported as invalid JSON.
    try {
        json = Json::parse(text);
    } catch (const Json::out_of_range& overflow) {
        // Valid JSON, but a number beyond what a double holds (1e400): it has no finite value.
        error = "joystick script " + sourceName + ": " + OverflowingNumber(overflow.what()) +
                " is not a finite number";
        return false;
    } catch (const Json::exception&) {
        error = "joystick script " + sourceName + " is not valid JSON";
        return false;
    }
    auto list = json.is_object() ? json.find("steps") : json.end();
    if (list == json.end() || !list->is_array()) {
        error = "joystick script " + sourceName + ": expected {\"steps\": [...]}";
        return false;
    }
    bool loops = false;
    if (auto flag = json.find("repeat"); flag != json.end()) {
        if (!flag->is_boolean()) {
            error = "joystick script " + sourceName + ": repeat must be true or false";
            return false;
        }
        loops = flag->get<bool>();
    }
    // An empty list is accepted and gives a script without steps.
    for (size_t i = 0; i < list->size(); ++i) {
        engine::JoystickScriptStep step;
        std::string problem;
        if (!ReadStep((*list)[i], step, problem)) {
            error = "joystick script " + sourceName + ": steps[" + std::to_string(i) + "] " + problem;
            steps.clear();
            return false;
        }
        steps.push_back(step);
    }
    if (repeat != nullptr) *repeat = loops;
    return true;
}

}  // namespace magicshop::app
