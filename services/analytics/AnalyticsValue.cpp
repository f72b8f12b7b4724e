#include "services/analytics/AnalyticsValue.h"

namespace magicshop {

// Tries text, then integer; anything else gives an empty string, so callers cannot tell null from
// empty text.
std::string AnalyticsValue::ToText() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value_)) return std::to_string(*number);
    return {};
}

}  // namespace magicshop
