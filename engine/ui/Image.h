#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldVisitor;

// How a filled image shows a fill amount below 1: the part from the left edge, from the bottom
// edge, or a pie swept clockwise from the top. Stored in files as its integer value.
enum class ImageFillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

// A picture of the screen interface: a sprite tinted by a colour, drawn up to `fillAmount` of its
// area (a progress bar or a radial timer), with its transparency in the colour's alpha. Whether it
// catches pointer presses is `raycastTarget`.
class Image : public Component {
public:
    Image() { RequestFrameCalls(0); }  // nothing to do per frame

    Color color = Color::White();
    std::string sprite;       // resource path of the sprite; empty draws a plain rectangle
    float fillAmount = 1.0f;  // 0 to 1
    bool raycastTarget = true;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // Clamped into [0, 1].
    void SetFillAmount(float amount);

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
