/*
 * Passes a click on to the listeners only while the button is able to take one.
 */
#include "engine/ui/Button.h"

#include "engine/serialization/FieldVisitor.h"

namespace engine {

bool Button::Click() {
    if (!interactable_ || !IsActiveAndEnabled()) return false;
    OnClick.Invoke();
    return true;
}

void Button::Fields(FieldVisitor& visitor) {
    Visit(visitor, "interactable", interactable_);
}

}  // namespace engine
