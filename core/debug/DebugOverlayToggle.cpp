#include "core/debug/DebugOverlayToggle.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void DebugOverlayToggle::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "overlayObject", overlayObject);
    engine::Visit(visitor, "limitTouches", limitTouches);
}

void DebugOverlayToggle::Awake() {
    GetGameObject().DontDestroyOnLoad();
}

void DebugOverlayToggle::Update() {
    if (engine::Input::TouchCount() != TouchesForGesture) return;
    if (++currentToushes < limitTouches) return;
    overlayState = !overlayState;
    if (engine::GameObject* overlay = overlayObject.Get()) overlay->SetActive(overlayState);
    currentToushes = 0;
}

}  // namespace magicshop
