/*
 * Routes two inputs into Switch: Update counts four-finger frames, and a key listener reacts to
 * presses of the desktop keys. Awake registers the listener with the scene's input system and
 * OnDestroy removes it.
 */
#include "core/debug/DebugOverlayToggle.h"

#include <algorithm>
#include <iterator>

#include "engine/input/InputSystem.h"
#include "engine/scene/RefFields.h"
#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

class DebugOverlayToggle::DesktopKeyListener final : public engine::KeyListener {
public:
    explicit DesktopKeyListener(DebugOverlayToggle* toggle) : toggle_(toggle) {}
    void KeyDown(engine::Key key) override {
        if (std::find(std::begin(DesktopKeys), std::end(DesktopKeys), key) == std::end(DesktopKeys)) return;
        if (DebugOverlayToggle* toggle = toggle_.Get()) toggle->Switch();
    }
    void KeyUp(engine::Key) override {}

private:
    engine::Ref<DebugOverlayToggle> toggle_;
};

void DebugOverlayToggle::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "overlayObject", overlayObject);
    engine::Visit(visitor, "limitTouches", limitTouches);
}

void DebugOverlayToggle::Awake() {
    GetGameObject().DontDestroyOnLoad();
    // A scene without input (a tool, a test) has no keys to listen to.
    if (engine::InputSystem* input = GetScene().GetSystem<engine::InputSystem>()) {
        // Kept in keys_ because OnDestroy needs the same listener's address to remove it.
        keys_ = std::make_shared<DesktopKeyListener>(this);
        input->AddKeyListener(keys_);
    }
}

void DebugOverlayToggle::OnDestroy() {
    if (!keys_) return;
    if (engine::InputSystem* input = GetScene().GetSystem<engine::InputSystem>()) input->RemoveKeyListener(keys_.get());
    keys_.reset();
}

void DebugOverlayToggle::Update() {
    if (engine::Input::TouchCount() != TouchesForGesture) return;
    // With limitTouches at 100, frames 1 to 99 return here and the 100th switches. Fingers that
    // stay down begin a new count and switch again after another 100 frames.
    if (++currentToushes < limitTouches) return;
    Switch();
}

void DebugOverlayToggle::Switch() {
    overlayState = !overlayState;
    // The state flips even when there is no live overlay object to show or hide.
    if (engine::GameObject* overlay = overlayObject.Get()) overlay->SetActive(overlayState);
    currentToushes = 0;
}

}  // namespace magicshop
