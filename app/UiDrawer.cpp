#include "app/UiDrawer.h"

#include <imgui.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/PointerDragSource.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace magicshop::app {
namespace {

ImU32 ToImColor(engine::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(engine::Mathf::Clamp01(v) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ImVec2 Lerp(ImVec2 a, ImVec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The corners of one element in ImGui points: lower left, upper left, upper right, lower right.
using Corners = std::array<ImVec2, 4>;

class Painter {
public:
    Painter(ImDrawList& list, ImFont* font, float screenHeight, float pixelsPerPoint)
        : list_(list), font_(font), screenHeight_(screenHeight), ppp_(pixelsPerPoint) {}

    ImVec2 FromScreen(engine::Vector3 p) const { return {p.x / ppp_, (screenHeight_ - p.y) / ppp_}; }

    // Screen corners of a node; false when a world-space element is behind the camera.
    bool NodeCorners(const engine::UiNode& node, const engine::Camera* camera, Corners& out) const {
        bool world = node.canvas->RenderMode() == engine::CanvasRenderMode::WorldSpace;
        for (size_t i = 0; i < 4; ++i) {
            engine::Vector3 p = node.worldCorners[i];
            if (world) {
                if (camera == nullptr) return false;
                p = camera->WorldToScreenPoint(p);
                if (p.z <= 0) return false;
            }
            out[i] = FromScreen(p);
        }
        return true;
    }

    void Image(const engine::Image& image, const Corners& c) {
        if (image.color.a <= 0 || image.fillAmount <= 0) return;
        ImU32 color = ToImColor(image.color);
        float f = engine::Mathf::Clamp01(image.fillAmount);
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
            float reach = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // to the square's edge
            return ImVec2{centre.x + (right.x * dx + up.x * dy) * reach,
                          centre.y + (right.y * dx + up.y * dy) * reach};
        };
        const int segments = std::max(1, static_cast<int>(std::ceil(64 * fill)));
        const float sweep = 2 * engine::Mathf::PI * fill;
        ImVec2 previous = edgePoint(0);
        for (int i = 1; i <= segments; ++i) {
            ImVec2 next = edgePoint(sweep * static_cast<float>(i) / static_cast<float>(segments));
            list_.AddTriangleFilled(centre, previous, next, color);
            previous = next;
        }
    }

    void Label(const engine::Text& text, const Corners& c, float pixelsPerUnit) {
        const std::string& s = text.GetText();
        if (s.empty() || text.GetColor().a <= 0 || font_ == nullptr) return;
        float size = static_cast<float>(text.FontSize()) * pixelsPerUnit / ppp_;
        if (size < 1) return;
        float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
              right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
              bottom = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0, s.c_str());
        engine::Vector2 align = engine::AlignmentPoint(text.GetAlignment());  // (0, 0) lower left
        float x = left + (right - left - extent.x) * align.x;
        float y = top + (bottom - top - extent.y) * (1 - align.y);
        list_.AddText(font_, size, {x, y}, ToImColor(text.GetColor()), s.c_str());
    }

    void Joystick(const engine::PointerDragSource& pointer) {
        engine::Vector2 centre = pointer.Center(), knob = pointer.Knob();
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
    float screenHeight_;
    float ppp_;
};

// Pixels per canvas unit where the node stands: the canvas scale on the screen, or the
// projected height of the element for a world-space canvas.
float PixelsPerUnit(const engine::UiNode& node, const Corners& corners, float pixelsPerPoint) {
    if (node.canvas->RenderMode() != engine::CanvasRenderMode::WorldSpace) return node.canvas->ScaleFactor();
    float height = node.localRect.height;
    if (height <= 0) return 0;
    float dx = corners[1].x - corners[0].x, dy = corners[1].y - corners[0].y;
    return std::sqrt(dx * dx + dy * dy) * pixelsPerPoint / height;
}

}  // namespace

void UiDrawer::Draw(const engine::Scene& scene, const engine::PointerDragSource* pointer,
                    ImDrawList& drawList, float screenHeightPixels, float pixelsPerPoint) {
    Painter painter(drawList, font_, screenHeightPixels, pixelsPerPoint);
    const engine::Camera* camera = engine::Camera::MainOf(scene);
    // World labels first, under the screen interface; each pass skips the other kind of canvas.
    for (bool worldPass : {true, false}) {
        engine::CanvasWalker::WalkScene(scene, [&](const engine::UiNode& node) {
            bool world = node.canvas->RenderMode() == engine::CanvasRenderMode::WorldSpace;
            if (world != worldPass) return false;
            Corners corners;
            if (!painter.NodeCorners(node, camera, corners)) return true;
            if (node.image) painter.Image(*node.image, corners);
            if (node.text) painter.Label(*node.text, corners, PixelsPerUnit(node, corners, pixelsPerPoint));
            return true;
        });
    }
    if (pointer != nullptr && pointer->IsDragging()) painter.Joystick(*pointer);
}

}  // namespace magicshop::app
