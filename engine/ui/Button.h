#pragma once
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace engine {

// A clickable element. A pointer pressed and released on it (see InputSystem), or Click() from
// code such as the autopilot, calls every click listener in the order they were added, unless
// the button is not interactable or not active and enabled.
class Button final : public Component {
public:
    Button() { RequestFrameCalls(0); }

    // The click listeners.
    Event<> OnClick;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    // True when the listeners were called.
    bool Click();

    void Fields(FieldVisitor& visitor) override;

private:
    bool interactable_ = true;
};

}  // namespace engine
