/*
 * Keeps the entered text itself and copies it to the label, so GetText works without a label.
 */
#include "core/debug/DebugInputField.h"

#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

void DebugInputField::SetText(std::string text) {
    text_ = std::move(text);
    if (engine::Text* label = textComponent.Get()) label->SetText(text_);
}

void DebugInputField::Fields(engine::FieldVisitor& visitor) {
    // Visited directly, without refreshing the label.
    engine::Visit(visitor, "text", text_);
    engine::Visit(visitor, "textComponent", textComponent);
}

}  // namespace magicshop
