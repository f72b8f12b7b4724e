#pragma once
#include <string_view>

#include "engine/scene/Component.h"

namespace magicshop {

// Fits a rectangle of the screen interface into the device's safe area (the part of the screen
// that notches, rounded corners and system bars leave free) by setting its anchors to the safe
// area's fractions of the screen, once when the scene starts.
class SafeArea : public engine::Component {
public:
    static constexpr std::string_view NoRectMessage =
        "SafeArea {0}: there is no RectTransform on the object; the safe area is not applied.";

    SafeArea() { RequestFrameCalls(0); }

protected:
    void Start() override;
};

}  // namespace magicshop
