#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// The device's screen as the app reports it: its size in pixels and its safe area (the part not
// covered by notches, rounded corners or system bars). Screen coordinates are pixels with the
// origin at the bottom-left corner and y going up; the app converts window coordinates (origin
// top-left, y down) with FromWindowPixels. Main thread only.
//
// Until the app sets a size, the screen is a portrait phone of 1080 x 1920 pixels. The safe area
// is the whole screen until the app sets one; a safe area set once stays until set again.
class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();

    // A size of zero or less is refused (warning) and changes nothing.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect safeArea);
    // Back to the default phone screen with no safe-area inset.
    static void Reset();

    // A window position (origin top-left, y down) as a screen position (origin bottom-left, y up).
    static Vector2 FromWindowPixels(float x, float y);
};

}  // namespace engine
