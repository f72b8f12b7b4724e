#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"

namespace engine {

// A text label drawn inside its element's rectangle.
class Text final : public Component {
public:
    Text() { RequestFrameCalls(0); }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // In canvas units (scaled with the canvas like every other size).
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }
    // Whether a pointer on the label counts as a hit (and so is kept from the joystick).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    void Fields(FieldVisitor& visitor) override;

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_ = Color::Black();
    Alignment alignment_ = Alignment::UpperLeft;
    bool raycastTarget_ = false;
};

}  // namespace engine
