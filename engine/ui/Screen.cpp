/*
 * Keeps the screen's pixel size and safe area in one record shared by the static methods; there is
 * no lock around it.
 */
#include "engine/ui/Screen.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool hasSafeArea = false;
    Rect safeArea;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}

// Until a safe area is set, it is worked out from the current size on each call, so it follows
// SetSize; once set, a later SetSize does not alter it.
Rect Screen::SafeArea() {
    const ScreenState& s = State();
    return s.hasSafeArea ? s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
                     " is not a size; the screen stays as it was");
        return;
    }
    State().width = width;
    State().height = height;
}

void Screen::SetSafeArea(Rect safeArea) {
    State().safeArea = safeArea;
    State().hasSafeArea = true;
}

void Screen::Reset() {
    State() = ScreenState{};
}

// On a screen 1920 high, window y 100 becomes 1820.
Vector2 Screen::FromWindowPixels(float x, float y) {
    return {x, static_cast<float>(State().height) - y};
}

}  // namespace engine
