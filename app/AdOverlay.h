#pragma once
#include <memory>
#include <optional>

#include "engine/math/Vector2.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class PlatformSdks;
class Scene;
class InputSystem;
}  // namespace engine

namespace magicshop::app {

// The simulated advertisements as a person at the desktop sees them, as a phone's ad SDK would
// draw them over the game: the banner as a strip at the bottom of the screen while one is shown,
// and interstitial and rewarded ads as a full-screen overlay with a countdown and a close button.
// Closing a rewarded ad before its countdown ends pays no reward (the SDK decides that). While a
// full-screen ad covers the screen the game's time stands still (time scale 0, as the app is
// covered on a phone) and every press goes to the overlay, not to the game.
//
// Screen positions are the engine's (pixels, origin bottom-left).
class AdOverlay {
public:
    explicit AdOverlay(std::shared_ptr<engine::PlatformSdks> sdks) : sdks_(std::move(sdks)) {}

    // Before each frame of the scene: leaves the banner's strip out of the screen's safe area
    // while a banner is shown, holds or releases the game's time, and on the frame a full-screen
    // ad comes up, lets go of the joystick.
    void BeforeFrame(engine::Scene& scene, engine::InputSystem& input);

    // A press or release at `point`: true when the overlay took it (the game does not see it).
    bool PointerDown(engine::Vector2 point);
    bool PointerUp(engine::Vector2 point);
    // Whether a full-screen ad is on screen.
    bool Covering() const;

    void Draw(ImDrawList& list, ImFont* font, float screenWidth, float screenHeight, float pixelsPerPoint);

    // Where things are, in screen pixels, for the drawing and the hit tests alike.
    struct Layout {
        float bannerHeight = 0;
        // The close button of the full-screen ad: centre and radius.
        engine::Vector2 closeCentre;
        float closeRadius = 0;
    };
    static Layout LayoutFor(float screenWidth, float screenHeight);

private:
    std::shared_ptr<engine::PlatformSdks> sdks_;
    std::optional<float> heldTimeScale_;
    bool pressOnClose_ = false;
    float width_ = 0, height_ = 0;
};

}  // namespace magicshop::app
