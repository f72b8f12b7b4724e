#pragma once
#include <functional>
#include <string>

#include "core/debug/DebugInputField.h"
#include "core/debug/DebugToggle.h"
#include "engine/base/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace magicshop {

// One row of the debug menu: a label, a button, and the inputs of its form (one input field,
// three fields x, y and z, or a toggle). Pressing the button reads the inputs and runs the
// row's action with them.
class DMItem : public engine::Component {
public:
    DMItem() { RequestFrameCalls(0); }

    engine::Ref<engine::Text> labelText;
    engine::Ref<engine::Text> buttonLabel;
    engine::Ref<engine::Image> panelColor;
    engine::Ref<engine::Button> button;
    engine::Ref<DebugInputField> inputField;
    engine::Ref<DebugInputField> inputFieldX;
    engine::Ref<DebugInputField> inputFieldY;
    engine::Ref<DebugInputField> inputFieldZ;
    engine::Ref<DebugToggle> toggle;

    // Editor flags: which inputs the row template carries.
    bool switchInputField = false;
    bool switchInputFieldVector = false;
    bool switchToggle = false;

    // The label text, the button text when `buttonText` is not empty, and the panel's colour
    // unless `color` is transparent black.
    void Setup(const std::string& label, const std::string& buttonText, engine::Color color);
    // What a press of the row's button does with the row; replaces an earlier binding.
    void BindButton(std::function<void(const DMItem&)> onPress);

    // The inputs as the row's action receives them. Numbers that do not parse read as 0; a
    // missing input reads as empty, 0 or off.
    int ReadInt() const;
    float ReadFloat() const;
    std::string ReadText() const;
    bool ReadBool() const;
    engine::Vector3 ReadVector() const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void Unbind();

    std::function<void(const DMItem&)> onPress_;
    engine::EventToken clickToken_;
};

}  // namespace magicshop
