#include "engine/ui/UiRaycaster.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParts.h"

namespace engine {

UiHit UiRaycaster::Raycast(const Scene& scene, Vector2 screenPoint) {
    // The walk goes in drawing order, so the last element that contains the point is on top.
    UiHit hit;
    for (Canvas* canvas : Canvas::RootCanvases(scene)) {
        if (canvas->RenderMode() != CanvasRenderMode::ScreenSpaceOverlay) continue;
        CanvasWalker::Walk(*canvas, [&](const UiNode& node) {
            // A scroll view catches the pointers between its rows, to be dragged there too.
            bool target = (node.image && node.image->raycastTarget) || (node.text && node.text->RaycastTarget()) ||
                          node.button != nullptr || node.scroll != nullptr;
            if (target && node.Shows(screenPoint)) hit.object = node.object;
            return true;
        });
    }
    if (!hit.object) return hit;
    for (Transform* t = hit.object->transform(); t != nullptr; t = t->Parent()) {
        Button* b = FindUiPart<Button>(t->GetGameObject());
        if (b && b->Enabled() && !hit.button) hit.button = b;
        ScrollRect* s = FindUiPart<ScrollRect>(t->GetGameObject());
        if (s && s->Enabled() && !hit.scroll) hit.scroll = s;
    }
    return hit;
}

}  // namespace engine
