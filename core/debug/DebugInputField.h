#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace magicshop {

// A one-line text entry of the debug menu's rows: holds the entered text and shows it in its
// label. The text is set by whoever feeds the entry (a drawer with a keyboard, a script).
class DebugInputField : public engine::Component {
public:
    DebugInputField() { RequestFrameCalls(0); }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);

    // The label that shows the text; may be empty.
    engine::Ref<engine::Text> textComponent;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    std::string text_;
};

}  // namespace magicshop
