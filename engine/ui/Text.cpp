/*
 * Hands the label's five settings to a field visitor, each under the fixed name that stands for
 * it.
 */
#include "engine/ui/Text.h"

#include "engine/serialization/FieldVisitor.h"
#include "engine/serialization/MathFields.h"

namespace engine {

void Text::Fields(FieldVisitor& visitor) {
    Visit(visitor, "text", text_);
    Visit(visitor, "fontSize", fontSize_);
    Visit(visitor, "color", color_);
    Visit(visitor, "alignment", alignment_);
    Visit(visitor, "raycastTarget", raycastTarget_);
}

}  // namespace engine
