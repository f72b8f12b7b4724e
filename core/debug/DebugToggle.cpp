/*
 * Keeps the on/off flag and its check mark in step by sending both the starting value and each
 * button click through SetIsOn.
 */
#include "core/debug/DebugToggle.h"

#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/ui/Button.h"

namespace magicshop {

void DebugToggle::SetIsOn(bool on) {
    isOn_ = on;
    if (engine::GameObject* mark = graphic.Get()) mark->SetActive(on);
}

void DebugToggle::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "isOn", isOn_);
    engine::Visit(visitor, "graphic", graphic);
}

void DebugToggle::Awake() {
    // Brings the mark in line with the starting value, whatever its own active state was.
    SetIsOn(isOn_);
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        // The handler holds a checked handle, so a click after the toggle is gone does nothing.
        engine::Ref<DebugToggle> self(this);
        clickToken_ = button->OnClick.Subscribe([self] {
            if (DebugToggle* toggle = self.Get()) toggle->SetIsOn(!toggle->IsOn());
        });
    }
}

void DebugToggle::OnDestroy() {
    if (auto* button = GetGameObject().GetComponent<engine::Button>())
        button->OnClick.Unsubscribe(clickToken_);
}

}  // namespace magicshop
