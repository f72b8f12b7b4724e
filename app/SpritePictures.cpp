/*
 * Paints the interface's icons from simple ImGui shapes, with no image files involved. Draw looks
 * the sprite's name up in a fixed table through Find, wraps the element's corners in a Frame and
 * hands it to the picture's function. That function works in a unit square, and Frame turns its
 * positions, sizes and colours into screen ones. Shapes are painted in call order, so each
 * function goes from back to front and moving a line can hide a part.
 */
#include "app/SpritePictures.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace magicshop::app {
namespace {

// Channels must stay within 0 to 255, because IM_COL32 shifts them into place without masking. As
// ints they also leave room for the arithmetic in Mantle.
struct Rgb {
    int r, g, b;
};

// Drawing in the picture's own square: u right and v up, both 0 to 1, mapped onto the element's
// corners, so a picture stretches and turns with its element.
class Frame {
public:
    // Corners run lower left, upper left, upper right, lower right. Sizes are measured by the
    // shorter edge, so circles stay round in a stretched element: at 200 by 100 pixels a radius of
    // 0.48 is 48 pixels.
    Frame(ImDrawList& list, const std::array<ImVec2, 4>& c, float alpha) : list_(list), c_(c), alpha_(alpha) {
        float dx = c[3].x - c[0].x, dy = c[3].y - c[0].y;
        float ex = c[1].x - c[0].x, ey = c[1].y - c[0].y;
        scale_ = std::min(std::sqrt(dx * dx + dy * dy), std::sqrt(ex * ex + ey * ey));
    }

    // Built from three corners, which is enough for a rectangle or parallelogram at any rotation;
    // the upper right one follows from the others.
    ImVec2 P(float u, float v) const {
        // Lower edge from c0 to c3, left edge from c0 to c1.
        return {c_[0].x + (c_[3].x - c_[0].x) * u + (c_[1].x - c_[0].x) * v,
                c_[0].y + (c_[3].y - c_[0].y) * u + (c_[1].y - c_[0].y) * v};
    }
    float Len(float units) const { return units * scale_; }
    // A shape's own opacity is multiplied by the element's: 0.8 in an element at 0.5 gives 0.4,
    // stored as 102.
    ImU32 Col(Rgb c, float a = 1) const {
        return IM_COL32(c.r, c.g, c.b, static_cast<int>(std::lround(255 * std::clamp(a * alpha_, 0.0f, 1.0f))));
    }

    // The corners go clockwise on screen, the order ImGui's anti-aliased filling expects.
    void Quad(float u0, float v0, float u1, float v1, Rgb c, float a = 1) const {
        list_.AddQuadFilled(P(u0, v0), P(u0, v1), P(u1, v1), P(u1, v0), Col(c, a));
    }
    // Takes at most 16 points and drops the rest; the longest list here has six. The filling is
    // meant for convex outlines, so shapes with a notch are put together from several calls, as in
    // Speed and Stick.
    void Poly(std::initializer_list<ImVec2> uv, Rgb c, float a = 1) const {
        ImVec2 pts[16];
        int n = 0;
        for (ImVec2 p : uv)
            if (n < 16) pts[n++] = P(p.x, p.y);
        list_.AddConvexPolyFilled(pts, n, Col(c, a));
    }
    void Tri(ImVec2 a, ImVec2 b, ImVec2 c, Rgb col, float alpha = 1) const {
        list_.AddTriangleFilled(P(a.x, a.y), P(b.x, b.y), P(c.x, c.y), Col(col, alpha));
    }
    void Circle(float u, float v, float r, Rgb c, float a = 1) const {
        list_.AddCircleFilled(P(u, v), Len(r), Col(c, a), 32);
    }
    // The stroke never gets thinner than one pixel, so it does not fade away in small icons: 0.02
    // of a 30 pixel element would be 0.6.
    void Ring(float u, float v, float r, Rgb c, float thickness, float a = 1) const {
        list_.AddCircle(P(u, v), Len(r), Col(c, a), 32, std::max(1.0f, Len(thickness)));
    }
    void Line(float u0, float v0, float u1, float v1, Rgb c, float thickness, float a = 1) const {
        list_.AddLine(P(u0, v0), P(u1, v1), Col(c, a), std::max(1.0f, Len(thickness)));
    }
    // A thick bar from one point to another (a stick, a handle).
    void Bar(float u0, float v0, float u1, float v1, float width, Rgb c, float a = 1) const {
        // Steps half the width to either side along the direction's normal. From (0.12, 0.84) to
        // (0.88, 0.84) with width 0.12 the normal is (0, 0.06), so the bar covers v from 0.78 to
        // 0.9. Unlike a Line's thickness, this width is in picture units and stretches with the
        // element.
        float du = u1 - u0, dv = v1 - v0;
        float len = std::sqrt(du * du + dv * dv);
        // Two equal end points have no direction, and the division below would be by zero.
        if (len <= 0) return;
        float nu = -dv / len * width / 2, nv = du / len * width / 2;
        Poly({{u0 + nu, v0 + nv}, {u1 + nu, v1 + nv}, {u1 - nu, v1 - nv}, {u0 - nu, v0 - nv}}, c, a);
    }

private:
    // Only a reference, so a Frame must not outlive the draw list; Draw makes one for a single
    // call.
    ImDrawList& list_;
    std::array<ImVec2, 4> c_;
    float alpha_;
    float scale_;
};

constexpr Rgb kOutline{40, 26, 44};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGold{255, 196, 40};
constexpr Rgb kGoldDark{196, 128, 18};
constexpr Rgb kGoldLight{255, 236, 140};

void Coin(const Frame& f) {
    f.Circle(0.5f, 0.5f, 0.48f, kGoldDark);
    f.Circle(0.5f, 0.52f, 0.43f, kGold);
    f.Ring(0.5f, 0.52f, 0.31f, kGoldDark, 0.05f);
    // A star stamped in the middle.
    for (int i = 0; i < 5; ++i) {
        // Each point of the star is a triangle with its tip at radius 0.2 and its base corners 36
        // degrees to either side at radius 0.08. Sine gives u and cosine v, so angle 0 points up
        // and the first tip is at (0.5, 0.72).
        float a = static_cast<float>(i) * 2.0f * 3.14159f / 5.0f;
        float b = a + 3.14159f / 5.0f, c = a - 3.14159f / 5.0f;
        f.Tri({0.5f + 0.2f * std::sin(a), 0.52f + 0.2f * std::cos(a)},
              {0.5f + 0.08f * std::sin(b), 0.52f + 0.08f * std::cos(b)},
              {0.5f + 0.08f * std::sin(c), 0.52f + 0.08f * std::cos(c)}, kGoldDark);
    }
    // Covers the pentagon left open between the five triangles; its radius has to stay above their
    // inner 0.08.
    f.Circle(0.5f, 0.52f, 0.085f, kGoldDark);
    f.Circle(0.36f, 0.7f, 0.06f, kGoldLight, 0.8f);
}

void Box(const Frame& f) {
    constexpr Rgb side{176, 118, 62}, top{212, 156, 92}, tape{236, 214, 160};
    f.Poly({{0.1f, 0.08f}, {0.1f, 0.62f}, {0.9f, 0.62f}, {0.9f, 0.08f}}, side);
    f.Poly({{0.1f, 0.62f}, {0.24f, 0.86f}, {0.76f, 0.86f}, {0.9f, 0.62f}}, top);
    f.Quad(0.44f, 0.08f, 0.56f, 0.62f, tape);
    // The tape narrows from 0.12 to 0.06 as it goes back, following the slant of the lid.
    f.Poly({{0.44f, 0.62f}, {0.47f, 0.86f}, {0.53f, 0.86f}, {0.56f, 0.62f}}, tape);
    f.Line(0.1f, 0.62f, 0.9f, 0.62f, {120, 76, 36}, 0.03f);
    f.Quad(0.16f, 0.14f, 0.36f, 0.22f, {120, 76, 36}, 0.7f);
}

void Book(const Frame& f) {
    constexpr Rgb cover{118, 52, 168}, spine{78, 30, 120}, pages{250, 240, 214};
    // The pages lie 0.06 to the right of the cover and 0.02 above it, so only a strip at the right
    // and top stays visible once the cover is painted.
    f.Poly({{0.22f, 0.1f}, {0.22f, 0.9f}, {0.84f, 0.9f}, {0.84f, 0.1f}}, pages);
    f.Poly({{0.16f, 0.08f}, {0.16f, 0.88f}, {0.78f, 0.88f}, {0.78f, 0.08f}}, cover);
    f.Quad(0.16f, 0.08f, 0.26f, 0.88f, spine);
    f.Line(0.8f, 0.16f, 0.8f, 0.84f, {200, 188, 160}, 0.02f);
    // A gold moon on the cover.
    f.Circle(0.52f, 0.52f, 0.17f, kGold);
    // A disc in the cover's colour bites the crescent out of the gold one, so it must follow the
    // cover if that is recoloured.
    f.Circle(0.59f, 0.57f, 0.14f, cover);
    f.Quad(0.3f, 0.2f, 0.72f, 0.24f, kGold, 0.9f);
}

void Potion(const Frame& f) {
    constexpr Rgb glass{214, 236, 248}, liquid{232, 48, 96}, cork{170, 112, 60};
    f.Circle(0.5f, 0.36f, 0.32f, glass);
    f.Quad(0.4f, 0.6f, 0.6f, 0.82f, glass);
    // The smaller radius, 0.26 against 0.32, leaves a border of glass around the liquid.
    f.Circle(0.5f, 0.34f, 0.26f, liquid);
    f.Quad(0.3f, 0.38f, 0.7f, 0.44f, liquid);  // the liquid's surface flattened
    // Starts 0.02 below the end of the neck so that no gap shows between them.
    f.Quad(0.37f, 0.8f, 0.63f, 0.94f, cork);
    f.Circle(0.4f, 0.42f, 0.06f, kWhite, 0.7f);
    f.Circle(0.6f, 0.26f, 0.035f, kWhite, 0.6f);
}

void Scroll(const Frame& f) {
    constexpr Rgb paper{246, 226, 180}, roll{214, 178, 118}, ink{140, 96, 60}, seal{196, 40, 40};
    f.Quad(0.2f, 0.16f, 0.8f, 0.84f, paper);
    // The rolls come after the paper and hide its upper and lower ends.
    f.Bar(0.12f, 0.84f, 0.88f, 0.84f, 0.12f, roll);
    f.Bar(0.12f, 0.16f, 0.88f, 0.16f, 0.12f, roll);
    // The last line of writing stops at 0.55 to leave room for the seal, whose left edge is at
    // 0.58. Comparing floats for equality works here because v is a copy of the very same
    // constant.
    for (float v : {0.7f, 0.6f, 0.5f, 0.4f}) f.Line(0.3f, v, v == 0.4f ? 0.55f : 0.7f, v, ink, 0.03f);
    f.Circle(0.66f, 0.33f, 0.08f, seal);
}

void Broom(const Frame& f) {
    constexpr Rgb handle{140, 88, 44}, straw{240, 196, 74}, band{180, 60, 40};
    f.Bar(0.78f, 0.92f, 0.42f, 0.42f, 0.08f, handle);
    f.Poly({{0.46f, 0.46f}, {0.36f, 0.36f}, {0.08f, 0.12f}, {0.26f, 0.06f}, {0.5f, 0.32f}}, straw);
    // Painted last of the three parts, to cover the joint between handle and straw.
    f.Bar(0.5f, 0.46f, 0.36f, 0.34f, 0.1f, band);
    f.Line(0.3f, 0.26f, 0.18f, 0.14f, {200, 150, 50}, 0.02f);
    f.Line(0.38f, 0.22f, 0.28f, 0.1f, {200, 150, 50}, 0.02f);
}

void Pot(const Frame& f) {
    constexpr Rgb iron{58, 58, 72}, rim{92, 92, 110}, brew{90, 220, 110};
    f.Circle(0.5f, 0.42f, 0.34f, iron);
    f.Quad(0.18f, 0.56f, 0.82f, 0.66f, rim);
    // The brew starts exactly at the rim's upper edge, 0.66, and the two bubbles above get smaller
    // and fainter as they rise.
    f.Poly({{0.2f, 0.66f}, {0.26f, 0.72f}, {0.74f, 0.72f}, {0.8f, 0.66f}}, brew);
    f.Circle(0.42f, 0.8f, 0.06f, brew, 0.9f);
    f.Circle(0.58f, 0.88f, 0.045f, brew, 0.8f);
    // The feet reach into the belly and share its colour, so they merge with it.
    f.Bar(0.28f, 0.1f, 0.34f, 0.2f, 0.07f, iron);
    f.Bar(0.72f, 0.1f, 0.66f, 0.2f, 0.07f, iron);
    f.Circle(0.38f, 0.4f, 0.05f, {120, 120, 140}, 0.7f);
}

void Stick(const Frame& f) {
    constexpr Rgb wood{70, 40, 30}, tip{250, 250, 250}, spark{255, 226, 90};
    f.Bar(0.14f, 0.14f, 0.68f, 0.68f, 0.1f, wood);
    f.Bar(0.6f, 0.6f, 0.72f, 0.72f, 0.1f, tip);
    // A four-pointed sparkle at the tip.
    f.Poly({{0.8f, 0.96f}, {0.84f, 0.84f}, {0.8f, 0.72f}, {0.76f, 0.84f}}, spark);
    // The second of two thin diamonds crossing at (0.8, 0.84). A star outline is not convex and
    // could not be filled in one call.
    f.Poly({{0.66f, 0.84f}, {0.8f, 0.88f}, {0.94f, 0.84f}, {0.8f, 0.8f}}, spark);
    f.Circle(0.3f, 0.86f, 0.035f, spark, 0.8f);
    f.Circle(0.9f, 0.56f, 0.03f, spark, 0.8f);
}

void Mantle(const Frame& f, Rgb cloth) {
    // Two thirds of each channel, multiplied before dividing to lose less in rounding: 60, 110,
    // 230 becomes 40, 73, 153.
    Rgb dark{cloth.r * 2 / 3, cloth.g * 2 / 3, cloth.b * 2 / 3};
    f.Poly({{0.36f, 0.78f}, {0.64f, 0.78f}, {0.88f, 0.08f}, {0.12f, 0.08f}}, cloth);
    f.Tri({0.5f, 0.72f}, {0.44f, 0.08f}, {0.56f, 0.08f}, dark);
    // A dark disc with a smaller, almost black one inside makes the hood and its opening.
    f.Circle(0.5f, 0.8f, 0.15f, dark);
    f.Circle(0.5f, 0.78f, 0.1f, {40, 30, 50});
    f.Circle(0.5f, 0.64f, 0.04f, kGold);
    f.Line(0.14f, 0.12f, 0.86f, 0.12f, kGold, 0.03f);
}

void Gem(const Frame& f, bool lit) {
    // Both states share the same outline and facets; only the two colours differ, so GemOn and
    // GemOff can replace each other without a jump.
    Rgb body = lit ? Rgb{60, 210, 120} : Rgb{96, 92, 110};
    Rgb light = lit ? Rgb{170, 255, 200} : Rgb{140, 136, 156};
    f.Poly({{0.5f, 0.06f}, {0.08f, 0.6f}, {0.26f, 0.86f}, {0.74f, 0.86f}, {0.92f, 0.6f}}, body);
    // The facets are see-through and take part of their tone from the body beneath.
    f.Poly({{0.26f, 0.86f}, {0.36f, 0.6f}, {0.64f, 0.6f}, {0.74f, 0.86f}}, light, 0.8f);
    f.Tri({0.36f, 0.6f}, {0.5f, 0.06f}, {0.64f, 0.6f}, light, 0.35f);
}

void Hand(const Frame& f, bool tapping) {
    constexpr Rgb skin{255, 222, 190}, line{120, 80, 60}, cuff{90, 150, 230};
    // The index finger points up to the top middle; the palm hangs below it.
    float press = tapping ? 0.05f : 0.0f;
    // The ring stays at 0.9 while the fingertip drops from 0.88 to 0.83. It is painted before the
    // finger, which covers part of it.
    if (tapping) f.Ring(0.44f, 0.9f, 0.1f, kWhite, 0.04f, 0.9f);
    // Only the upper end moves with the press; the lower end stays at 0.5 inside the palm, so the
    // rest of the hand keeps still.
    f.Bar(0.44f, 0.88f - press, 0.44f, 0.5f, 0.15f, skin);
    f.Circle(0.44f, 0.88f - press, 0.075f, skin);
    f.Poly({{0.3f, 0.56f}, {0.74f, 0.56f}, {0.78f, 0.36f}, {0.68f, 0.16f}, {0.34f, 0.16f}, {0.26f, 0.34f}},
           skin);
    for (float u : {0.56f, 0.66f}) f.Circle(u, 0.53f, 0.07f, skin);
    f.Circle(0.27f, 0.42f, 0.07f, skin);
    f.Line(0.52f, 0.5f, 0.52f, 0.58f, line, 0.015f);
    f.Line(0.62f, 0.5f, 0.62f, 0.58f, line, 0.015f);
    f.Quad(0.33f, 0.02f, 0.7f, 0.16f, cuff);
}

void Arrow(const Frame& f) {
    constexpr Rgb fill{255, 214, 60}, edge{150, 90, 10};
    // Pointing up: the indicator is turned by its element's rotation.
    f.Poly({{0.5f, 0.98f}, {0.06f, 0.52f}, {0.94f, 0.52f}}, edge);
    f.Quad(0.3f, 0.02f, 0.7f, 0.56f, edge);
    f.Poly({{0.5f, 0.9f}, {0.16f, 0.56f}, {0.84f, 0.56f}}, fill);
    // Reaches up to 0.58, past the head's base at 0.56, to cover the strip of edge colour that
    // would otherwise separate shaft and head.
    f.Quad(0.36f, 0.08f, 0.64f, 0.58f, fill);
}

void AdMark(const Frame& f) {
    constexpr Rgb back{255, 255, 255}, play{60, 170, 70};
    f.Circle(0.5f, 0.5f, 0.46f, back);
    // The corners average to (0.5, 0.5), so the triangle looks centred although its tip reaches
    // further right than its base does left.
    f.Tri({0.38f, 0.28f}, {0.38f, 0.72f}, {0.74f, 0.5f}, play);
}

void Close(const Frame& f) {
    // Slightly see-through, so a little of what lies behind the button shows.
    f.Circle(0.5f, 0.5f, 0.48f, {30, 30, 36}, 0.85f);
    f.Ring(0.5f, 0.5f, 0.45f, kWhite, 0.05f);
    f.Line(0.32f, 0.32f, 0.68f, 0.68f, kWhite, 0.09f);
    f.Line(0.32f, 0.68f, 0.68f, 0.32f, kWhite, 0.09f);
}

void Lock(const Frame& f) {
    constexpr Rgb body{200, 200, 210}, shackle{150, 150, 160};
    // A full ring; the body painted next hides everything below 0.6 and leaves the arch.
    f.Ring(0.5f, 0.62f, 0.2f, shackle, 0.08f);
    f.Quad(0.22f, 0.1f, 0.78f, 0.6f, body);
    f.Circle(0.5f, 0.38f, 0.07f, {70, 70, 80});
    f.Quad(0.47f, 0.18f, 0.53f, 0.36f, {70, 70, 80});
}

void Speed(const Frame& f) {
    constexpr Rgb boot{150, 70, 190}, sole{80, 40, 110}, wing{250, 250, 255};
    f.Poly({{0.36f, 0.86f}, {0.62f, 0.86f}, {0.62f, 0.36f}, {0.36f, 0.36f}}, boot);
    // The foot is a piece of its own because the boot's L shape is not convex. Both pieces meet at
    // v = 0.36.
    f.Poly({{0.36f, 0.36f}, {0.62f, 0.36f}, {0.9f, 0.26f}, {0.9f, 0.12f}, {0.36f, 0.12f}}, boot);
    f.Quad(0.36f, 0.08f, 0.9f, 0.14f, sole);
    f.Poly({{0.36f, 0.7f}, {0.08f, 0.86f}, {0.14f, 0.66f}, {0.36f, 0.56f}}, wing);
    for (float v : {0.5f, 0.34f}) f.Line(0.04f, v, 0.26f, v, wing, 0.03f);
}

void Capacity(const Frame& f) {
    constexpr Rgb bag{170, 110, 60}, flap{130, 80, 40}, strap{90, 56, 30};
    // The bag covers the ring's lowest part, so it reads as a carrying loop.
    f.Ring(0.5f, 0.8f, 0.14f, strap, 0.05f);
    f.Poly({{0.2f, 0.7f}, {0.8f, 0.7f}, {0.86f, 0.1f}, {0.14f, 0.1f}}, bag);
    f.Poly({{0.2f, 0.7f}, {0.8f, 0.7f}, {0.76f, 0.46f}, {0.24f, 0.46f}}, flap);
    f.Circle(0.5f, 0.46f, 0.05f, kGold);
    // This line and the next cross at (0.5, 0.27) to form a plus sign.
    f.Line(0.5f, 0.2f, 0.5f, 0.34f, kWhite, 0.05f);
    f.Line(0.43f, 0.27f, 0.57f, 0.27f, kWhite, 0.05f);
}

void Customers(const Frame& f) {
    constexpr Rgb a{80, 150, 230}, b{240, 130, 70}, face{255, 222, 190};
    f.Circle(0.32f, 0.66f, 0.12f, face);
    f.Poly({{0.12f, 0.1f}, {0.14f, 0.42f}, {0.5f, 0.42f}, {0.52f, 0.1f}}, a);
    f.Circle(0.66f, 0.6f, 0.12f, face);
    // The second figure stands in front: its body overlaps the first one between u 0.46 and 0.52,
    // so it has to be painted later.
    f.Poly({{0.46f, 0.06f}, {0.48f, 0.38f}, {0.84f, 0.38f}, {0.86f, 0.06f}}, b);
    f.Line(0.84f, 0.86f, 0.84f, 0.66f, {60, 170, 70}, 0.06f);
    f.Line(0.74f, 0.76f, 0.94f, 0.76f, {60, 170, 70}, 0.06f);
}

void Price(const Frame& f) {
    constexpr Rgb tag{250, 200, 90}, edge{180, 120, 30};
    // The tag narrows to a point at the left, where the dark dot marks its hole.
    f.Poly({{0.1f, 0.5f}, {0.34f, 0.86f}, {0.9f, 0.86f}, {0.9f, 0.14f}, {0.34f, 0.14f}}, tag);
    f.Circle(0.32f, 0.5f, 0.06f, edge);
    f.Line(0.62f, 0.26f, 0.62f, 0.74f, edge, 0.07f);
    f.Line(0.52f, 0.64f, 0.72f, 0.64f, edge, 0.05f);
    f.Line(0.52f, 0.36f, 0.72f, 0.36f, edge, 0.05f);
}

// A tab of the shop: lit when selected.
void Tab(const Frame& f, bool selected) {
    Rgb fill = selected ? Rgb{236, 150, 40} : Rgb{70, 52, 100};
    Rgb edge = selected ? Rgb{255, 214, 110} : Rgb{100, 80, 136};
    f.Quad(0, 0, 1, 1, edge);
    // The border is 0.02 wide at the sides and 0.06 above and below, which comes out even on a tab
    // three times as wide as high: 6 pixels all round at 300 by 100.
    f.Quad(0.02f, 0.06f, 0.98f, 0.94f, fill);
}

using Picture = std::function<void(const Frame&)>;

// Built on the first call and unchanged afterwards, so the pointers Find returns stay valid.
// std::less<> lets a string_view be looked up without building a string. The keys are the sprite
// names without their prefix, and case matters.
const std::map<std::string, Picture, std::less<>>& Pictures() {
    static const std::map<std::string, Picture, std::less<>> pictures = {
        {"Coin", Coin},
        {"Box", Box},
        {"MagicBook", Book},
        {"MagicPotion", Potion},
        {"MagicScroll", Scroll},
        {"MagicBroom", Broom},
        {"MagicPot", Pot},
        {"MagicStick", Stick},
        {"MagicMantleBlue", [](const Frame& f) { Mantle(f, {60, 110, 230}); }},
        {"MagicMantleYellow", [](const Frame& f) { Mantle(f, {240, 200, 40}); }},
        {"MagicMantleRed", [](const Frame& f) { Mantle(f, {220, 50, 50}); }},
        {"MagicMantleGreen", [](const Frame& f) { Mantle(f, {50, 170, 80}); }},
        {"GemOn", [](const Frame& f) { Gem(f, true); }},
        {"GemOff", [](const Frame& f) { Gem(f, false); }},
        {"Hand", [](const Frame& f) { Hand(f, false); }},
        {"HandTap", [](const Frame& f) { Hand(f, true); }},
        {"Arrow", Arrow},
        {"Ad", AdMark},
        {"Close", Close},
        {"Lock", Lock},
        {"Speed", Speed},
        {"Capacity", Capacity},
        {"Customers", Customers},
        {"Price", Price},
        {"TabOn", [](const Frame& f) { Tab(f, true); }},
        {"TabOff", [](const Frame& f) { Tab(f, false); }},
    };
    return pictures;
}

constexpr std::string_view kPrefix = "Icons/";

const Picture* Find(std::string_view sprite) {
    // substr shortens itself to the text it has, so a name shorter than the prefix simply fails
    // the comparison. "Icons/Coin" finds "Coin", while a bare "Coin" finds nothing.
    if (sprite.substr(0, kPrefix.size()) != kPrefix) return nullptr;
    auto it = Pictures().find(sprite.substr(kPrefix.size()));
    return it == Pictures().end() ? nullptr : &it->second;
}

}  // namespace

bool SpritePictures::Knows(std::string_view sprite) {
    return Find(sprite) != nullptr;
}

bool SpritePictures::Draw(ImDrawList& list, std::string_view sprite, const std::array<ImVec2, 4>& corners,
                          float alpha) {
    const Picture* picture = Find(sprite);
    if (picture == nullptr) return false;
    // A known sprite at zero opacity paints nothing but still counts as drawn, so false tells the
    // caller only that the name is unknown.
    if (alpha > 0) (*picture)(Frame(list, corners, alpha));
    return true;
}

}  // namespace magicshop::app
