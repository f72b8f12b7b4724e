#pragma once
// Engine-internal: numbers as text, independent of the C locale, in the shortest form that reads
// back to exactly the same value.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::NumberText {

// Shortest round-trip text; non-finite values as "NaN", "INF", "-INF".
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// The double whose shortest text is the float's shortest text (0.1f becomes 0.1, not
// 0.100000001490116), so that JSON shows the number as written; converting it back to float
// gives exactly `value`. Non-finite values are returned unchanged.
double FloatAsShortDouble(float value);

// The float nearest to `value`; false when that would overflow to infinity (or `value` is not a
// number). Values just above the largest float that round down to it are accepted.
bool NarrowToFloat(double value, float& out);

// Whole-text parses: surrounding white space is allowed, anything else is not.
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
bool ParseInt64(std::string_view text, std::int64_t& out);
bool ParseInt(std::string_view text, int& out);
bool ParseBool(std::string_view text, bool& out);

}  // namespace engine::NumberText
