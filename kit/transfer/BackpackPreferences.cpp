/*
 * Presents both backpack settings to a field visitor, each under its own name.
 */
#include "kit/transfer/BackpackPreferences.h"

#include "engine/scene/RefFields.h"

namespace magicshop {

void BackpackPreferences::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "anchor", anchor);
    engine::Visit(visitor, "paymentConfig", paymentConfig);
}

}  // namespace magicshop
