/*
 * Passes the layout wishes to a field visitor; negative numbers go through unclamped, because a
 * value such as the default -1 means "not set".
 */
#include "engine/ui/LayoutElement.h"

#include "engine/serialization/FieldVisitor.h"

namespace engine {

void LayoutElement::Fields(FieldVisitor& visitor) {
    Visit(visitor, "ignoreLayout", ignoreLayout_);
    Visit(visitor, "minWidth", minWidth_);
    Visit(visitor, "minHeight", minHeight_);
    Visit(visitor, "preferredWidth", preferredWidth_);
    Visit(visitor, "preferredHeight", preferredHeight_);
    Visit(visitor, "flexibleWidth", flexibleWidth_);
    Visit(visitor, "flexibleHeight", flexibleHeight_);
}

}  // namespace engine
