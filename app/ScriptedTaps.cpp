#include "app/ScriptedTaps.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/InputSystem.h"
#include "engine/ui/Screen.h"

namespace magicshop::app {

bool ScriptedTaps::Parse(const std::string& text, std::vector<Tap>& taps, std::string& error) {
    taps.clear();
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
            bool ok = tap.is_object() && tap.contains("x") && tap.contains("y") && tap["x"].is_number() &&
                      tap["y"].is_number();
            double x = ok ? tap["x"].get<double>() : -1, y = ok ? tap["y"].get<double>() : -1;
            if (!ok || !(x >= 0 && x <= 1 && y >= 0 && y <= 1)) {
                error = "steps[" + std::to_string(i) + "] tap must be {\"x\": 0..1, \"y\": 0..1}";
                taps.clear();
                return false;
            }
            taps.push_back({start, duration, {static_cast<float>(x), static_cast<float>(y)}});
        }
        if (std::isfinite(duration) && duration > 0) start += duration;
    }
    return true;
}

void ScriptedTaps::Update(double now, engine::InputSystem& input) {
    if (next_ >= taps_.size()) return;
    const Tap& tap = taps_[next_];
    engine::Vector2 point{tap.point.x * static_cast<float>(engine::Screen::Width()),
                          tap.point.y * static_cast<float>(engine::Screen::Height())};
    if (!down_ && now >= tap.start) {
        input.PointerDown(kPointerId, point, engine::PointerKind::Touch);
        down_ = true;
    }
    // A tap is held for at least one frame, however short its step.
    else if (down_ && now >= tap.start + tap.duration) {
        input.PointerUp(kPointerId, point);
        down_ = false;
        ++next_;
    }
}

}  // namespace magicshop::app
