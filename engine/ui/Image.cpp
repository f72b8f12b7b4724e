/*
 * Keeps the fill amount within 0 to 1, both when set by SetFillAmount and when read.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount = Mathf::Clamp01(amount);
}

void Image::Fields(FieldVisitor& visitor) {
    Visit(visitor, "color", color);
    Visit(visitor, "sprite", sprite);
    Visit(visitor, "fillAmount", fillAmount);
    Visit(visitor, "raycastTarget", raycastTarget);
    Visit(visitor, "fillMethod", fillMethod);
    // Reading writes the field directly, past SetFillAmount, so a stored 1.5 becomes 1 here.
    if (visitor.IsReading()) fillAmount = Mathf::Clamp01(fillAmount);
}

}  // namespace engine
