/*
 * Shows simulated ads over the game and keeps the game still beneath them. BeforeFrame adjusts the
 * safe area and the time scale, the pointer methods claim presses meant for an ad, and Draw paints
 * the ad with ImGui. They share LayoutFor, so the strip and the close button are hit where they
 * are drawn. The SDK is asked at each call whether an ad is up; the overlay itself remembers the
 * time scale it holds and whether a press began on the close button. Layout and pointers use
 * pixels with y upwards, while drawing uses points with y downwards.
 */
#include "app/AdOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/SpritePictures.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/PlatformSdks.h"
#include "engine/ui/Screen.h"

namespace magicshop::app {
namespace {

// Turns pixels measured from the top into ImGui points. A y measured from the bottom must first be
// subtracted from the screen height: with a height of 1280 and 2 pixels per point, 1228 from the
// bottom becomes 52 and then 26 points.
ImVec2 Point(float x, float yFromTop, float ppp) {
    return {x / ppp, yFromTop / ppp};
}

// The wrap width of 0 keeps the text on one line, so half the measured size leads from the centre
// to the top-left corner that AddText expects.
void CentredText(ImDrawList& list, ImFont* font, float size, ImVec2 centre, ImU32 color, const std::string& text) {
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    list.AddText(font, size, {centre.x - extent.x / 2, centre.y - extent.y / 2}, color, text.c_str());
}

// The picture of a full-screen ad: a made-up product on a coloured card.
void AdCard(ImDrawList& list, ImFont* font, ImVec2 min, ImVec2 max, bool rewarded) {
    ImU32 top = rewarded ? IM_COL32(70, 40, 150, 255) : IM_COL32(20, 110, 120, 255);
    ImU32 bottom = rewarded ? IM_COL32(230, 90, 140, 255) : IM_COL32(90, 200, 120, 255);
    // Colours run clockwise from the top left, so this order shades the card from top to bottom.
    list.AddRectFilledMultiColor(min, max, top, top, bottom, bottom);
    float w = max.x - min.x, h = max.y - min.y;
    // Sizes follow the shorter side, so the icon and title fit both upright and wide cards.
    float s = std::min(w, h);
    ImVec2 c{min.x + w / 2, min.y + h * 0.42f};
    // The corners go bottom-left, top-left, top-right, bottom-right, as for the other icons drawn
    // in this class.
    std::array<ImVec2, 4> icon{ImVec2{c.x - s * 0.25f, c.y + s * 0.25f}, ImVec2{c.x - s * 0.25f, c.y - s * 0.25f},
                               ImVec2{c.x + s * 0.25f, c.y - s * 0.25f}, ImVec2{c.x + s * 0.25f, c.y + s * 0.25f}};
    list.AddCircleFilled(c, s * 0.33f, IM_COL32(255, 255, 255, 60), 48);
    SpritePictures::Draw(list, rewarded ? "Icons/MagicPotion" : "Icons/MagicBroom", icon, 1);
    float title = std::max(14.0f, s * 0.09f);
    CentredText(list, font, title, {c.x, min.y + h * 0.8f}, IM_COL32(255, 255, 255, 255),
                rewarded ? "Elixir Quest" : "Broom Racers");
    CentredText(list, font, title * 0.55f, {c.x, min.y + h * 0.8f + title * 1.1f}, IM_COL32(255, 240, 200, 255),
                rewarded ? "Brew, battle, win!" : "Fly faster than ever");
}

}  // namespace

AdOverlay::Layout AdOverlay::LayoutFor(float screenWidth, float screenHeight) {
    Layout layout;
    // Using the shorter side keeps the sizes the same when the screen is turned. A 720 by 1280
    // screen gives a banner of 100 pixels; 1080 by 1920 would give 150 and is held at 120.
    float shorter = std::min(screenWidth, screenHeight);
    // A phone banner is 50 points high on a screen about 360 points wide.
    layout.bannerHeight = std::round(std::clamp(shorter * 50.0f / 360.0f, 40.0f, 120.0f));
    // For 720 by 1280 the radius is 32.4 and the centre lies 51.84 pixels in from the top and
    // right edges. The inset of 1.6 radii leaves room for the hit circle of 1.2 radii used by the
    // pointer methods.
    layout.closeRadius = std::max(18.0f, shorter * 0.045f);
    layout.closeCentre = {screenWidth - layout.closeRadius * 1.6f, screenHeight - layout.closeRadius * 1.6f};
    return layout;
}

// Without an SDK object this is false, so code that runs after a true result can use sdks_ without
// testing it again.
bool AdOverlay::Covering() const {
    return sdks_ && sdks_->Ads().IsFullscreenAdShowing();
}

void AdOverlay::BeforeFrame(engine::Scene& scene, engine::InputSystem& input) {
    // The banner's strip is not part of the game's safe area while it is shown: the camera and the
    // labels keep what matters above it.
    float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
    float banner = sdks_ && sdks_->Ads().BannerOnScreen() ? LayoutFor(width, height).bannerHeight : 0;
    // The origin is at the bottom, so the area starts above the strip: a 100 pixel banner on 720
    // by 1280 leaves a height of 1180 starting at y 100. It is set on every call, which also gives
    // the strip back once the banner is gone.
    engine::Screen::SetSafeArea({0, banner, width, height - banner});
    bool covering = Covering();
    engine::FrameTime& time = scene.GetTime();
    // The test is whether a value is held, not what it is. A game already paused at 0 is therefore
    // held once and goes back to 0 afterwards.
    if (covering && !heldTimeScale_) {
        heldTimeScale_ = time.timeScale;
        time.timeScale = 0;
        input.CancelPointers();
    } else if (!covering && heldTimeScale_) {
        // Whatever the game set while the ad was up is overridden by the value it had before.
        time.timeScale = *heldTimeScale_;
        heldTimeScale_.reset();
        // A press that was still down when the ad went away must not count towards closing the
        // next one.
        pressOnClose_ = false;
    }
}

// Without a full-screen ad, a press is taken across the whole width of the banner, below its top
// edge: with a height of 100, y 99 is taken and y 100 goes to the game.
bool AdOverlay::PointerDown(engine::Vector2 point) {
    if (!Covering()) {
        // Presses on the banner do not reach the game under it.
        return sdks_ && sdks_->Ads().BannerOnScreen() &&
               point.y < LayoutFor(static_cast<float>(engine::Screen::Width()),
                                   static_cast<float>(engine::Screen::Height()))
                             .bannerHeight;
    }
    Layout layout = LayoutFor(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    float dx = point.x - layout.closeCentre.x, dy = point.y - layout.closeCentre.y;
    // The factor 1.44 is 1.2 squared, so the button reacts a fifth beyond its drawn radius without
    // needing a square root.
    pressOnClose_ = dx * dx + dy * dy <= layout.closeRadius * layout.closeRadius * 1.44f;
    return true;
}

// Closing needs both press and release on the button, so sliding off it cancels. The countdown is
// not checked here. Releases outside a full-screen ad go to the game, even over the banner, so a
// drag begun in the game can end there.
bool AdOverlay::PointerUp(engine::Vector2 point) {
    if (!Covering()) return false;
    Layout layout = LayoutFor(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    float dx = point.x - layout.closeCentre.x, dy = point.y - layout.closeCentre.y;
    bool onClose = dx * dx + dy * dy <= layout.closeRadius * layout.closeRadius * 1.44f;
    if (pressOnClose_ && onClose) sdks_->Ads().CloseFullscreenAd();
    pressOnClose_ = false;
    return true;
}

void AdOverlay::Draw(ImDrawList& list, ImFont* font, float width, float height, float ppp) {
    if (!sdks_ || font == nullptr) return;
    Layout layout = LayoutFor(width, height);
    engine::AdMediationSdk& ads = sdks_->Ads();
    std::optional<engine::AdMediationSdk::FullscreenView> view = ads.CurrentFullscreenView();
    // A full-screen ad takes precedence: the banner is drawn when there is no full-screen view.
    if (!view && ads.BannerOnScreen()) {
        float h = layout.bannerHeight;
        ImVec2 min = Point(0, height - h, ppp), max = Point(width, height, ppp);
        list.AddRectFilledMultiColor(min, max, IM_COL32(250, 250, 250, 255), IM_COL32(230, 240, 255, 255),
                                     IM_COL32(210, 225, 250, 255), IM_COL32(240, 240, 240, 255));
        list.AddLine(min, {max.x, min.y}, IM_COL32(120, 120, 140, 255), 1.0f);
        // Padding of 15% above and below leaves 70% of the strip for the icon. At 100 pixels and 2
        // pixels per point that is 7.5 points of padding and a box of 35.
        float pad = h * 0.15f / ppp;
        float box = (h / ppp) - 2 * pad;
        std::array<ImVec2, 4> icon{ImVec2{min.x + pad, min.y + pad + box}, ImVec2{min.x + pad, min.y + pad},
                                   ImVec2{min.x + pad + box, min.y + pad}, ImVec2{min.x + pad + box, min.y + pad + box}};
        SpritePictures::Draw(list, "Icons/MagicPot", icon, 1);
        float size = box * 0.42f;
        list.AddText(font, size, {min.x + 2 * pad + box, min.y + pad}, IM_COL32(30, 30, 60, 255), "Cauldron Club");
        list.AddText(font, size * 0.8f, {min.x + 2 * pad + box, min.y + pad + size * 1.15f},
                     IM_COL32(80, 80, 110, 255), "Mix potions with friends - free to play");
        // The mark every ad carries.
        ImVec2 badge{max.x - pad - size * 1.6f, min.y + pad};
        list.AddRectFilled(badge, {badge.x + size * 1.6f, badge.y + size * 1.1f}, IM_COL32(250, 190, 40, 255), 3);
        list.AddText(font, size * 0.8f, {badge.x + size * 0.3f, badge.y + size * 0.12f}, IM_COL32(40, 30, 0, 255), "Ad");
        return;
    }
    if (!view) return;

    ImVec2 screenMax = Point(width, height, ppp);
    list.AddRectFilled({0, 0}, screenMax, IM_COL32(12, 10, 18, 255));
    float w = screenMax.x, h = screenMax.y;
    float margin = std::min(w, h) * 0.06f;
    float title = std::max(14.0f, std::min(w, h) * 0.045f);
    // The bottom gap of 3.2 title heights holds the countdown text and its bar, which are placed
    // upwards from the same margin.
    ImVec2 cardMin{margin, margin + title * 2.2f}, cardMax{w - margin, h - margin - title * 3.2f};
    AdCard(list, font, cardMin, cardMax, view->rewarded);
    list.AddText(font, title * 0.8f, {margin, margin}, IM_COL32(200, 200, 210, 255),
                 view->rewarded ? "Advertisement - watch to the end for your reward" : "Advertisement");

    // The countdown: a bar that empties and the seconds left.
    float done = view->seconds > 0 ? static_cast<float>(1 - view->secondsLeft / view->seconds) : 1;
    ImVec2 barMin{margin, h - margin - title * 1.0f}, barMax{w - margin, h - margin - title * 0.4f};
    list.AddRectFilled(barMin, barMax, IM_COL32(60, 60, 70, 255), 4);
    list.AddRectFilled(barMin, {barMin.x + (barMax.x - barMin.x) * std::clamp(done, 0.0f, 1.0f), barMax.y},
                       IM_COL32(250, 200, 60, 255), 4);
    char line[96];
    // Rounding up keeps the waiting text until the time is really over: 0.2 seconds left still
    // reads as 1.
    int left = static_cast<int>(std::ceil(view->secondsLeft));
    if (left > 0)
        std::snprintf(line, sizeof(line), view->rewarded ? "Reward in %d s - closing now gives no reward" : "Ad ends in %d s",
                      left);
    else
        std::snprintf(line, sizeof(line), "%s", view->rewarded ? "Reward earned - close the ad to collect it" : "You can close the ad");
    CentredText(list, font, title * 0.75f, {w / 2, barMin.y - title * 0.9f}, IM_COL32(255, 255, 255, 255), line);

    // The close button, top right.
    ImVec2 c = Point(layout.closeCentre.x, height - layout.closeCentre.y, ppp);
    float r = layout.closeRadius / ppp;
    std::array<ImVec2, 4> frame{ImVec2{c.x - r, c.y + r}, ImVec2{c.x - r, c.y - r}, ImVec2{c.x + r, c.y - r},
                                ImVec2{c.x + r, c.y + r}};
    SpritePictures::Draw(list, "Icons/Close", frame, left > 0 ? 0.7f : 1.0f);
}

}  // namespace magicshop::app
