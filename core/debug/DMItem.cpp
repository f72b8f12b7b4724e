/*
 * Ties a row's widgets to its action. BindButton stores the action and subscribes one click
 * handler, which passes the row itself to it; the Read methods then look at the inputs as they
 * stand at the press, not at binding. Setup touches appearance alone, so it may run before or
 * after BindButton.
 */
#include "core/debug/DMItem.h"

#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/NumberText.h"

namespace magicshop {
namespace {

std::string TextOf(const engine::Ref<DebugInputField>& field) {
    const DebugInputField* input = field.Get();
    return input != nullptr ? input->GetText() : std::string();
}

float FloatOf(const engine::Ref<DebugInputField>& field) {
    float value = 0;
    // Set back to 0 so the result does not depend on what a failed parse leaves in value.
    if (!engine::NumberText::ParseFloat(TextOf(field), value)) value = 0;
    return value;
}

}  // namespace

void DMItem::Setup(const std::string& label, const std::string& buttonText, engine::Color color) {
    if (engine::Text* text = labelText.Get()) text->SetText(label);
    if (!buttonText.empty())
        if (engine::Text* text = buttonLabel.Get()) text->SetText(buttonText);
    // Clear means "keep the present colour", so this call cannot make a panel transparent black.
    if (color != engine::Color::Clear())
        if (engine::Image* panel = panelColor.Get()) panel->color = color;
}

void DMItem::BindButton(std::function<void(const DMItem&)> onPress) {
    // Without this, rebinding would leave two handlers, and one click would run the new action
    // twice.
    Unbind();
    onPress_ = std::move(onPress);
    engine::Button* pressed = button.Get();
    if (pressed == nullptr) return;
    // The handler looks the row up through a Ref at each click, so a row that is gone is skipped.
    engine::Ref<DMItem> self(this);
    clickToken_ = pressed->OnClick.Subscribe([self] {
        DMItem* item = self.Get();
        if (item == nullptr || !item->onPress_) return;
        // A copy: the action may clear the row, and with it this binding.
        std::function<void(const DMItem&)> press = item->onPress_;
        press(*item);
    });
}

void DMItem::Unbind() {
    if (engine::Button* pressed = button.Get()) pressed->OnClick.Unsubscribe(clickToken_);
    // Emptied so that a later Unbind does not hand in a used token again.
    clickToken_ = {};
}

int DMItem::ReadInt() const {
    int value = 0;
    if (!engine::NumberText::ParseInt(TextOf(inputField), value)) value = 0;
    return value;
}

float DMItem::ReadFloat() const {
    return FloatOf(inputField);
}

std::string DMItem::ReadText() const {
    return TextOf(inputField);
}

bool DMItem::ReadBool() const {
    const DebugToggle* state = toggle.Get();
    return state != nullptr && state->IsOn();
}

engine::Vector3 DMItem::ReadVector() const {
    // Each axis parses alone: "1.5", "abc" and "2" give (1.5, 0, 2).
    return {FloatOf(inputFieldX), FloatOf(inputFieldY), FloatOf(inputFieldZ)};
}

// The action is not visited; a row gets it through BindButton.
void DMItem::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "labelText", labelText);
    engine::Visit(visitor, "buttonLabel", buttonLabel);
    engine::Visit(visitor, "panelColor", panelColor);
    engine::Visit(visitor, "button", button);
    engine::Visit(visitor, "inputField", inputField);
    engine::Visit(visitor, "inputFieldX", inputFieldX);
    engine::Visit(visitor, "inputFieldY", inputFieldY);
    engine::Visit(visitor, "inputFieldZ", inputFieldZ);
    engine::Visit(visitor, "toggle", toggle);
    engine::Visit(visitor, "switchInputField", switchInputField);
    engine::Visit(visitor, "switchInputFieldVector", switchInputFieldVector);
    engine::Visit(visitor, "switchToggle", switchToggle);
}

void DMItem::OnDestroy() {
    Unbind();
    onPress_ = nullptr;
}

}  // namespace magicshop
