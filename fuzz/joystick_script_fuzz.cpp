// Reads arbitrary bytes as a joystick script (--joystick-script). A script is either refused with
// one line naming the problem, or its every step has a finite duration of 0 or more and a finite
// direction no longer than 1, and it plays on the stick without trouble.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/JoystickScript.h"
#include "engine/base/Log.h"
#include "engine/input/ScriptSource.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_joystick_script: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::SetCaptureStackTraces(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::JoystickScriptStep> steps;
    std::string error;
    if (!magicshop::app::JoystickScript::Parse(text, "fuzz.json", steps, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) Fail("a refusal is not one line");
        if (!steps.empty()) Fail("a refused script kept steps");
        return 0;
    }
    if (!error.empty()) Fail("an accepted script has an error");
    engine::ScriptSource stick;
    double end = 0;
    for (const engine::JoystickScriptStep& step : steps) {
        if (!std::isfinite(step.duration) || step.duration < 0) Fail("a duration is not seconds");
        if (!std::isfinite(step.direction.x) || !std::isfinite(step.direction.y))
            Fail("a direction is not finite");
        if (std::hypot(step.direction.x, step.direction.y) > 1.0 + 1e-5) Fail("a direction leans past 1");
        stick.Append(step);
        end += step.duration;
    }
    // Played at a few moments, including past its end.
    for (double t : {0.0, end * 0.25, end * 0.5, end, end + 1.0}) {
        engine::JoystickState state = stick.Read(t);
        if (!std::isfinite(state.direction.x) || !std::isfinite(state.direction.y))
            Fail("the stick leans nowhere");
    }
    return 0;
}
