/*
 * Turns the taps of a script into touch events. Parse lays the steps end to end on a time line and
 * keeps those with a tap; Update, called with the game time, plays them strictly in order. It
 * sends at most one press or one lift per call, so a late tap is pressed on a later call and not
 * lost.
 */
#include "app/ScriptedTaps.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/InputSystem.h"
#include "engine/ui/Screen.h"

namespace magicshop::app {
namespace {

// A point given as fractions of the screen, {"x": 0..1, "y": 0..1}.
bool ReadPoint(const nlohmann::json& json, engine::Vector2& point) {
    // The presence checks come first because reading a missing key of a const JSON object is
    // undefined.
    if (!json.is_object() || !json.contains("x") || !json.contains("y") || !json["x"].is_number() ||
        !json["y"].is_number())
        return false;
    double x = json["x"].get<double>(), y = json["y"].get<double>();
    // Written as a negated range so that a NaN would fail too.
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return false;
    point = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

}  // namespace

bool ScriptedTaps::Parse(const std::string& text, std::vector<Tap>& taps, std::string& error) {
    taps.clear();
    // With exceptions turned off, broken text gives a discarded value, which the next check
    // catches.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("steps") || !json["steps"].is_array()) {
        error = "expected {\"steps\": [...]}";
        return false;
    }
    double start = 0;
    for (size_t i = 0; i < json["steps"].size(); ++i) {
        const nlohmann::json& step = json["steps"][i];
        double duration = step.is_object() && step.contains("duration") && step["duration"].is_number()
                              ? step["duration"].get<double>()
                              : 0;
        if (step.is_object() && step.contains("tap")) {
            const nlohmann::json& tap = step["tap"];
            engine::Vector2 point, to;
            bool ok = ReadPoint(tap, point);
            if (ok && tap.contains("to"))
                ok = ReadPoint(tap["to"], to);
            else
                to = point;
            if (!ok) {
                error = "steps[" + std::to_string(i) +
                        "] tap must be {\"x\": 0..1, \"y\": 0..1} with an optional \"to\": {\"x\": 0..1, \"y\": 0..1}";
                taps.clear();
                return false;
            }
            taps.push_back({start, duration, point, to});
        }
        // Steps of 0.2 and 0.5 seconds start at 0 and 0.2, and the third at 0.7. A zero or
        // negative duration does not move the clock.
        if (std::isfinite(duration) && duration > 0) start += duration;
    }
    return true;
}

void ScriptedTaps::Update(double now, engine::InputSystem& input) {
    if (next_ >= taps_.size()) return;
    const Tap& tap = taps_[next_];
    auto onScreen = [](engine::Vector2 f) {
        return engine::Vector2{f.x * static_cast<float>(engine::Screen::Width()),
                               f.y * static_cast<float>(engine::Screen::Height())};
    };
    // Lifting sits in the else branch, so a press and its lift fall into different calls even when
    // the duration is 0.
    if (!down_ && now >= tap.start) {
        input.PointerDown(kPointerId, onScreen(tap.point), engine::PointerKind::Touch);
        down_ = true;
    }
    // A tap is held for at least one frame, however short its step.
    else if (down_ && now >= tap.start + tap.duration) {
        // Moves to the end point first, since the last slide step may have stopped short of it.
        input.PointerMove(kPointerId, onScreen(tap.to));
        input.PointerUp(kPointerId, onScreen(tap.to));
        down_ = false;
        ++next_;
    } else if (down_ && tap.duration > 0) {
        // A swipe slides along its way at an even pace.
        float t = static_cast<float>(std::clamp((now - tap.start) / tap.duration, 0.0, 1.0));
        // The pace counts from the planned start, not from the actual press: for a start at 1.0
        // and a duration of 0.5, time 1.25 gives t = 0.5, halfway along.
        input.PointerMove(kPointerId, onScreen(tap.point + (tap.to - tap.point) * t));
    }
}

}  // namespace magicshop::app
