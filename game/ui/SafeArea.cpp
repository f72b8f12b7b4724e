#include "game/ui/SafeArea.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace magicshop {

void SafeArea::Start() {
    engine::RectTransform* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        engine::Log::Warning(engine::FormatMessage(NoRectMessage, {GetGameObject().Name()}));
        return;
    }
    // Pixels as the platform reports them; the screen's size is never zero (Screen refuses it).
    engine::Rect safe = engine::Screen::SafeArea();
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    rect->SetAnchorMin({safe.x / width, safe.y / height});
    rect->SetAnchorMax({(safe.x + safe.width) / width, (safe.y + safe.height) / height});
}

}  // namespace magicshop
