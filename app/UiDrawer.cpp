/*
 * Turns the scene's canvases into ImGui draw commands in three walks over the same nodes. The
 * first collects boxes of screen panels, the second gathers each world-space canvas into a group
 * that is shrunk, shifted and drawn as one, and the third draws screen-space nodes as it meets
 * them. The order matters twice: label placement needs the panel boxes beforehand, and ImGui
 * paints in the order of the calls, so later shapes cover earlier ones. Painter holds the draw
 * list and the pixel-to-point conversion that all three walks share.
 */
#include "app/UiDrawer.h"

#include <imgui.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/PointerDragSource.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "app/SpritePictures.h"
#include "app/WorldLabelPlacement.h"
#include "game/player/Player.h"

namespace magicshop::app {
namespace {

// Channels are clamped before packing, since a value above 255 or below 0 would spill into the
// neighbouring channel's bits. A channel of 0.5 becomes 127.5 and rounds to 128.
ImU32 ToImColor(engine::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(engine::Mathf::Clamp01(v) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ImVec2 Lerp(ImVec2 a, ImVec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The corners of one element in ImGui points: lower left, upper left, upper right, lower right.
using Corners = std::array<ImVec2, 4>;

// Keeps a reference to the draw list and a plain pointer to the font, so it must not outlive
// either; Draw makes a new one for each call.
class Painter {
public:
    Painter(ImDrawList& list, ImFont* font, float screenHeight, float pixelsPerPoint)
        : list_(list), font_(font), screenHeight_(screenHeight), ppp_(pixelsPerPoint) {}

    // Flips y and divides by the pixel density; z is dropped. With a screen 800 pixels high and 2
    // pixels per point, (100, 600) becomes (50, 100).
    ImVec2 FromScreen(engine::Vector3 p) const { return {p.x / ppp_, (screenHeight_ - p.y) / ppp_}; }

    // Screen corners of a node; false when a world-space element is behind the camera.
    bool NodeCorners(const engine::UiNode& node, const engine::Camera* camera, Corners& out) const {
        // World corners go through the camera first, while those of other canvases are already
        // screen pixels. Only world-space nodes can fail, and `out` may then be partly written, so
        // callers must not use it after false.
        bool world = node.canvas->RenderMode() == engine::CanvasRenderMode::WorldSpace;
        for (size_t i = 0; i < 4; ++i) {
            engine::Vector3 p = node.worldCorners[i];
            if (world) {
                if (camera == nullptr) return false;
                p = camera->WorldToScreenPoint(p);
                // One corner at or behind the camera plane rejects the whole node, because its
                // projection would land in the wrong place and stretch the shape.
                if (p.z <= 0) return false;
            }
            out[i] = FromScreen(p);
        }
        return true;
    }

    void Image(const engine::Image& image, const Corners& c, float alpha = 1) {
        if (image.color.a <= 0 || image.fillAmount <= 0) return;
        // A known picture is drawn whole in its own colours: only alpha is handed over, not the
        // tint or the fill amount. An unknown name falls through to the tinted rectangle below.
        if (!image.sprite.empty() && SpritePictures::Draw(list_, image.sprite, c, image.color.a * alpha)) return;
        engine::Color tint = image.color;
        tint.a *= alpha;
        ImU32 color = ToImColor(tint);
        float f = engine::Mathf::Clamp01(image.fillAmount);
        // A whole, upright panel gets rounded corners.
        if (f >= 1 && c[0].x == c[1].x && c[0].y == c[3].y && image.fillMethod != engine::ImageFillMethod::Radial360) {
            float w = c[3].x - c[0].x, h = c[0].y - c[1].y;
            // The radius is 22% of the shorter side, at most 14 points: a panel 40 points high
            // gets 8.8, one 100 high would get 22 and is held at 14.
            float rounding = std::min({w, h}) * 0.22f;
            list_.AddRectFilled(c[1], c[3], color, std::min(rounding, 14.0f));
            return;
        }
        // Partly filled, rotated and radial images end up here. Interpolating along the element's
        // own edges keeps the fill right in a rotated frame: horizontal grows from the left edge,
        // vertical from the lower one.
        switch (image.fillMethod) {
            case engine::ImageFillMethod::Horizontal:
                list_.AddQuadFilled(c[0], c[1], Lerp(c[1], c[2], f), Lerp(c[0], c[3], f), color);
                break;
            case engine::ImageFillMethod::Vertical:
                list_.AddQuadFilled(c[0], Lerp(c[0], c[1], f), Lerp(c[3], c[2], f), c[3], color);
                break;
            case engine::ImageFillMethod::Radial360:
                Radial(c, f, color);
                break;
        }
    }

    // A pie swept clockwise from the top, cut to the element's rectangle.
    void Radial(const Corners& c, float fill, ImU32 color) {
        ImVec2 centre = Lerp(c[0], c[2], 0.5f);
        ImVec2 right{(c[3].x - c[0].x) / 2, (c[3].y - c[0].y) / 2};  // half of the lower edge
        ImVec2 up{(c[1].x - c[0].x) / 2, (c[1].y - c[0].y) / 2};     // half of the left edge
        auto edgePoint = [&](float angle) {
            float dx = std::sin(angle), dy = std::cos(angle);
            // Stretches the direction until its larger component is 1. At 45 degrees both are
            // about 0.707, so the reach is 1.414 and the point is exactly the corner; at angle 0
            // it is the middle of the upper edge. Sine and cosine are never both zero, so the
            // division holds.
            float reach = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // to the square's edge
            return ImVec2{centre.x + (right.x * dx + up.x * dy) * reach,
                          centre.y + (right.y * dx + up.y * dy) * reach};
        };
        // A full turn takes 64 triangles and a quarter 16. In a full turn every eighth point falls
        // on a corner, so the rectangle comes out whole.
        const int segments = std::max(1, static_cast<int>(std::ceil(64 * fill)));
        const float sweep = 2 * engine::Mathf::PI * fill;
        ImVec2 previous = edgePoint(0);
        for (int i = 1; i <= segments; ++i) {
            ImVec2 next = edgePoint(sweep * static_cast<float>(i) / static_cast<float>(segments));
            list_.AddTriangleFilled(centre, previous, next, color);
            previous = next;
        }
    }

    void Label(const engine::Text& text, const Corners& c, float pixelsPerUnit, float alpha = 1) {
        const std::string& s = text.GetText();
        if (s.empty() || text.GetColor().a <= 0 || font_ == nullptr) return;
        // From canvas units to pixels to points: a font size of 40 at 1.5 pixels per unit and 2
        // pixels per point gives 30. A scale of 0, as PixelsPerUnit returns for a node without
        // height, ends at the check below.
        float size = static_cast<float>(text.FontSize()) * pixelsPerUnit / ppp_;
        if (size < 1) return;
        // Text is laid out upright in the bounding box of the corners, even when the element
        // itself is rotated.
        float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
              right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
              bottom = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0, s.c_str());
        engine::Vector2 align = engine::AlignmentPoint(text.GetAlignment());  // (0, 0) lower left
        // The alignment shares out the free space: a text 60 wide in a box of 100 starts 20 in
        // when centred. If the text is wider than the box the space is negative, and a centred
        // text sticks out equally on both sides.
        float x = left + (right - left - extent.x) * align.x;
        // Alignment counts from the bottom but points count from the top, hence 1 - align.y.
        float y = top + (bottom - top - extent.y) * (1 - align.y);
        engine::Color color = text.GetColor();
        color.a *= alpha;
        // A thin dark outline keeps light texts readable over a light floor and the other way round.
        float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        // Only light texts of at least 10 points get the outline. It is the same text drawn four
        // times, shifted diagonally, so it has to come before the text itself; its alpha follows
        // the text's, so both fade together.
        if (luminance > 0.5f && size >= 10) {
            ImU32 shade = IM_COL32(20, 12, 30, static_cast<int>(std::lround(170 * color.a)));
            float o = std::max(1.0f, size / 22);
            for (ImVec2 d : {ImVec2{o, o}, ImVec2{-o, o}, ImVec2{o, -o}, ImVec2{-o, -o}})
                list_.AddText(font_, size, {x + d.x, y + d.y}, shade, s.c_str());
        }
        list_.AddText(font_, size, {x, y}, ToImColor(color), s.c_str());
    }

    // Screen pixels (origin bottom left) as ImGui points: upper left and lower right.
    std::pair<ImVec2, ImVec2> Points(const engine::Rect& r) const {
        // YMax goes with the upper left corner because FromScreen turns the y axis over.
        return {FromScreen({r.XMin(), r.YMax(), 0}), FromScreen({r.XMax(), r.YMin(), 0})};
    }

    // What says that a scroll view holds more than it shows: its rows fade into the edge they
    // go on past, with a chevron pointing that way, and a thumb at the right edge shows how much
    // of the column is in view and where. `unit` is points per canvas unit.
    void ScrollHints(const engine::Rect& view, const engine::ScrollRect& scroll, float unit) {
        // Overflow is in canvas units. Half a unit or less counts as fitting, which also keeps the
        // division by it further down away from zero.
        const float overflow = scroll.Overflow();
        if (overflow <= 0.5f) return;
        auto [min, max] = Points(view);
        const float height = max.y - min.y;
        if (height <= 0 || max.x <= min.x) return;
        // Both ends of the fade have the same colour and differ only in alpha, so the gradient
        // does not shift in hue.
        const ImU32 clear = IM_COL32(15, 10, 25, 0), shade = IM_COL32(15, 10, 25, 235);
        const ImU32 gold = IM_COL32(255, 214, 110, 255), outline = IM_COL32(20, 12, 30, 220);
        // Each band takes at most 30% of the view, so the upper and the lower one cannot meet when
        // both are shown. At a unit of 1, a view 200 points high gets 60 and one of 400 gets 90.
        const float band = std::min(height * 0.3f, 90 * unit);
        const float half = 34 * unit, tall = 22 * unit, centre = (min.x + max.x) / 2;
        auto chevron = [&](float tipY, float baseY) {
            ImVec2 a{centre - half, baseY}, b{centre + half, baseY}, tip{centre, tipY};
            list_.AddTriangleFilled(a, b, tip, gold);
            list_.AddTriangle(a, b, tip, outline, std::max(1.0f, 2.5f * unit));
        };
        if (scroll.MoreBelow()) {
            // The four colours run clockwise from the upper left, so the last two darken the lower
            // edge here and the first two the upper edge in the block below.
            list_.AddRectFilledMultiColor({min.x, max.y - band}, max, clear, clear, shade, shade);
            chevron(max.y - 12 * unit, max.y - 12 * unit - tall);
        }
        if (scroll.MoreAbove()) {
            list_.AddRectFilledMultiColor(min, {max.x, min.y + band}, shade, shade, clear, clear);
            chevron(min.y + 12 * unit, min.y + 12 * unit + tall);
        }
        // The share of the content in view, with the overflow converted to points: 400 points of
        // view and 400 units of overflow at a unit of 1 give 0.5 and a thumb of 200.
        const float shown = height / (height + overflow * unit);
        const float thumb = std::max(height * shown, 40 * unit);
        // Maps an offset from 0 to the overflow onto the track left free by the thumb. In the same
        // example, an offset of 100 out of 400 moves the thumb down 50 of 200 points.
        const float at = (height - thumb) * scroll.Offset() / overflow;
        const float x1 = max.x - 4 * unit, x0 = x1 - 10 * unit;
        list_.AddRectFilled({x0, min.y}, {x1, max.y}, IM_COL32(255, 255, 255, 40), 5 * unit);
        list_.AddRectFilled({x0, min.y + at}, {x1, min.y + at + thumb}, IM_COL32(255, 214, 110, 210), 5 * unit);
    }

    void Joystick(const engine::PointerDragSource& pointer) {
        engine::Vector2 centre = pointer.Center(), knob = pointer.Knob();
        // A length needs only the division by the density, while the two positions below also need
        // the y flip.
        float radius = pointer.MaxRadius() / ppp_;
        ImVec2 c = FromScreen({centre.x, centre.y, 0});
        ImVec2 k = FromScreen({knob.x, knob.y, 0});
        list_.AddCircleFilled(c, radius, IM_COL32(255, 255, 255, 56), 48);
        list_.AddCircle(c, radius, IM_COL32(255, 255, 255, 150), 48, 3.0f);
        list_.AddCircleFilled(k, radius * 0.42f, IM_COL32(255, 255, 255, 200), 32);
    }

private:
    ImDrawList& list_;
    ImFont* font_;
    // In pixels, unlike the points that Painter hands to ImGui.
    float screenHeight_;
    float ppp_;
};

// Pixels per canvas unit where the node stands: the canvas scale on the screen, or the
// projected height of the element for a world-space canvas.
float PixelsPerUnit(const engine::UiNode& node, const Corners& corners, float pixelsPerPoint) {
    // For world-space nodes the scale is measured on the corners as they are passed in, so a label
    // already shrunk to fit gets smaller text to match. A left edge 50 points long at 2 pixels per
    // point on an element 40 units high gives 2.5; using the edge's length keeps this right when
    // it is tilted.
    if (node.canvas->RenderMode() != engine::CanvasRenderMode::WorldSpace) return node.canvas->ScaleFactor();
    float height = node.localRect.height;
    if (height <= 0) return 0;
    float dx = corners[1].x - corners[0].x, dy = corners[1].y - corners[0].y;
    return std::sqrt(dx * dx + dy * dy) * pixelsPerPoint / height;
}

// The safe area in drawing points (top-left origin).
LabelBox SafeAreaPoints(float pixelsPerPoint, float screenHeightPixels) {
    engine::Rect safe = engine::Screen::SafeArea();
    // The top edge comes from the far side of the engine's rectangle. On a screen 1000 pixels high
    // with 2 pixels per point, a safe area at y 50 and 900 high runs from 25 to 475.
    return {safe.x / pixelsPerPoint, (screenHeightPixels - safe.y - safe.height) / pixelsPerPoint,
            (safe.x + safe.width) / pixelsPerPoint, (screenHeightPixels - safe.y) / pixelsPerPoint};
}

// Where the player stands on the screen, from the feet to above the hat; empty when off screen.
std::optional<LabelBox> PlayerBox(const engine::Scene& scene, const engine::Camera* camera, const Painter& painter) {
    if (camera == nullptr) return std::nullopt;
    const Player* player = scene.FindObjectOfType<Player>(false);
    if (player == nullptr) return std::nullopt;
    engine::Vector3 feet = player->GetTransform().Position();
    LabelBox box;
    bool any = false;
    // The offsets are along the world axes whatever way the player faces: a frame one unit wide
    // and 2.3 high, projected corner by corner.
    for (engine::Vector3 offset : {engine::Vector3{-0.5f, 0, 0}, engine::Vector3{0.5f, 0, 0},
                                   engine::Vector3{-0.5f, 2.3f, 0}, engine::Vector3{0.5f, 2.3f, 0}}) {
        engine::Vector3 s = camera->WorldToScreenPoint(feet + offset);
        if (s.z <= 0) return std::nullopt;
        ImVec2 p = painter.FromScreen({s.x, s.y, 0});
        LabelBox point{p.x, p.y, p.x, p.y};
        // The first point replaces the default box instead of joining it, so the default's own
        // corners never count.
        box = any ? box.Union(point) : point;
        any = true;
    }
    return box;
}

}  // namespace

void UiDrawer::Draw(const engine::Scene& scene, const engine::PointerDragSource* pointer,
                    ImDrawList& drawList, float screenHeightPixels, float pixelsPerPoint) {
    Painter painter(drawList, font_, screenHeightPixels, pixelsPerPoint);
    const engine::Camera* camera = engine::Camera::MainOf(scene);
    LabelPoint view{static_cast<float>(engine::Screen::Width()) / pixelsPerPoint, screenHeightPixels / pixelsPerPoint};

    // The screen interface's small panels (counters, buttons) that world labels must not hide under.
    std::vector<LabelBox> hud;
    engine::CanvasWalker::WalkScene(scene, [&](const engine::UiNode& node) {
        if (node.canvas->RenderMode() == engine::CanvasRenderMode::WorldSpace) return false;
        // Nearly transparent images and canvas roots (depth 0) are not obstacles.
        if (node.image != nullptr && node.image->color.a > 0.2f && node.depth >= 1) {
            Corners c;
            // The result can be ignored: world-space nodes have been turned away above, and others
            // do not fail.
            painter.NodeCorners(node, camera, c);
            LabelBox box = LabelBox::Around(c);
            // A panel over most of the screen (the shop) hides the world anyway: nothing to avoid.
            if (box.Area() >= 0.25f * view.x * view.y) return false;
            hud.push_back(box);
        }
        return true;
    });
    // Takes over the panel boxes, so it must come after the walk that fills them; `hud` is not to
    // be used afterwards.
    WorldLabelPlacement placement(view, SafeAreaPoints(pixelsPerPoint, screenHeightPixels), std::move(hud),
                                  PlayerBox(scene, camera, painter));

    // World labels first, under the screen interface: each canvas is moved as a whole.
    std::vector<engine::UiNode> group;
    // Draws the gathered canvas and empties the group. Nothing can be drawn while gathering,
    // because the shift depends on the extent of all the canvas's nodes.
    auto flush = [&] {
        if (group.empty()) return;
        std::vector<Corners> corners(group.size());
        std::vector<bool> shown(group.size());
        LabelBox extent;
        bool any = false;
        for (size_t i = 0; i < group.size(); ++i) {
            shown[i] = painter.NodeCorners(group[i], camera, corners[i]);
            // Only nodes that draw something count towards the extent, so an empty container does
            // not make the label look larger than it is.
            if (shown[i] && (group[i].image || group[i].text)) {
                extent = any ? extent.Union(LabelBox::Around(corners[i])) : LabelBox::Around(corners[i]);
                any = true;
            }
        }
        if (any) {
            // Too tall for the screen (a wide window sees the room from closer): shrunk whole
            // towards its foot, which stays over its station.
            if (float f = placement.ShrinkFactor(extent); f < 1) {
                // The middle of the lower edge, as y grows downwards. With a factor of 0.5 and the
                // foot at y 500, a corner at y 100 moves to 300 while the foot stays put.
                ImVec2 foot{(extent.x0 + extent.x1) / 2, extent.y1};
                for (size_t i = 0; i < group.size(); ++i)
                    for (ImVec2& p : corners[i]) p = {foot.x + (p.x - foot.x) * f, foot.y + (p.y - foot.y) * f};
                // The box must shrink along with the corners, or the label would be placed by its
                // old size.
                extent = placement.Shrunk(extent);
            }
            LabelPlace place = placement.Place(extent);
            for (size_t i = 0; i < group.size(); ++i) {
                if (!shown[i]) continue;
                // One shift for every node keeps the label's parts in their places relative to
                // each other.
                for (ImVec2& p : corners[i]) p = {p.x + place.shift.x, p.y + place.shift.y};
                if (group[i].image) painter.Image(*group[i].image, corners[i], place.alpha);
                if (group[i].text)
                    painter.Label(*group[i].text, corners[i], PixelsPerUnit(group[i], corners[i], pixelsPerPoint),
                                  place.alpha);
            }
        }
        group.clear();
    };
    engine::CanvasWalker::WalkScene(scene, [&](const engine::UiNode& node) {
        if (node.canvas->RenderMode() != engine::CanvasRenderMode::WorldSpace) return false;
        // A root marks the start of the next canvas, so the one gathered before it is complete.
        if (node.depth == 0) flush();
        group.push_back(node);
        return true;
    });
    // No further root follows the last canvas, so it has to be flushed here.
    flush();

    // Scroll views get their hints over their rows, once the walk has left them.
    struct OpenView {
        int depth;
        engine::Rect view;
        const engine::ScrollRect* scroll;
        float unit;
    };
    std::vector<OpenView> views;
    auto closeViews = [&](int depth) {
        // A node at the same depth or nearer the root lies outside the view. For a view at depth
        // 3, rows at 4 and 5 keep it open, and the next node at 3 or 2 closes it.
        while (!views.empty() && views.back().depth >= depth) {
            painter.ScrollHints(views.back().view, *views.back().scroll, views.back().unit);
            views.pop_back();
        }
    };
    engine::CanvasWalker::WalkScene(scene, [&](const engine::UiNode& node) {
        if (node.canvas->RenderMode() == engine::CanvasRenderMode::WorldSpace) return false;
        // Has to run before the early return for unseen nodes, since these too can mark the end of
        // a view, and before the node is drawn, so that the hints do not cover what comes after
        // the list.
        closeViews(node.depth);
        if (node.scroll != nullptr && node.Visible())
            views.push_back({node.depth, node.clipped ? node.screenRect.Intersection(node.clip) : node.screenRect,
                             node.scroll, node.canvas->ScaleFactor() / pixelsPerPoint});
        Corners corners;
        if (!node.Visible() || !painter.NodeCorners(node, camera, corners)) return true;
        // Each push is matched by the pop below with no return in between. Clipping therefore
        // lasts for one node only, and the scroll hints are drawn free of it.
        if (node.clipped) {
            auto [min, max] = painter.Points(node.clip);
            drawList.PushClipRect(min, max, true);
        }
        if (node.image) painter.Image(*node.image, corners);
        if (node.text) painter.Label(*node.text, corners, PixelsPerUnit(node, corners, pixelsPerPoint));
        if (node.clipped) drawList.PopClipRect();
        return true;
    });
    // Every depth is at least 0, so this closes the views still open when the walk ends.
    closeViews(0);
    // Comes last so that the joystick lies over the whole interface.
    if (pointer != nullptr && pointer->IsDragging()) painter.Joystick(*pointer);
}

}  // namespace magicshop::app
