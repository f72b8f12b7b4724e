#pragma once

struct ImDrawList;
struct ImFont;

namespace engine {
class Scene;
class Camera;
class PointerDragSource;
}  // namespace engine

namespace magicshop::app {

// Draws the engine's screen-interface model with Dear ImGui's draw lists: world-space canvases
// (labels above stations) projected through the main camera, then the screen-space canvases in
// their sorting order, then the on-screen joystick where the pointer went down, while it is
// pressed. Images are tinted rectangles with their fill (horizontal, vertical or radial) and
// alpha; texts are drawn in their rectangle by their alignment. Clicks do not go through ImGui:
// the engine's InputSystem hit-tests the same model and calls the buttons' listeners.
//
// Screen coordinates are the engine's (pixels, origin bottom-left); ImGui's are window points
// from the top left, `pixelsPerPoint` pixels each.
class UiDrawer {
public:
    explicit UiDrawer(ImFont* font) : font_(font) {}

    void Draw(const engine::Scene& scene, const engine::PointerDragSource* pointer, ImDrawList& drawList,
              float screenHeightPixels, float pixelsPerPoint);

private:
    ImFont* font_;
};

}  // namespace magicshop::app
