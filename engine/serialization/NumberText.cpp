#include "engine/serialization/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::NumberText {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(kSpace);
    return text.substr(begin, end - begin + 1);
}

template <typename T>
std::string FormatFinite(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return "0";  // cannot happen with 64 characters
    return std::string(buffer, end);
}

template <typename T>
std::string FormatAny(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return FormatFinite(value);
}

template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    text = Trim(text);
    if (text.empty()) return false;
    // from_chars does not take a leading '+'; texts written by hand may have one.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

std::string FormatFloat(float value) {
    return FormatAny(value);
}
std::string FormatDouble(double value) {
    return FormatAny(value);
}

double FloatAsShortDouble(float value) {
    if (!std::isfinite(value)) return value;
    std::string text = FormatFinite(value);
    double shortDouble = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), shortDouble);
    // The shortest float text can lie so close to the edge of the float's rounding interval that
    // the nearest double to it rounds to a neighbouring float; then the exact value is kept.
    if (ec != std::errc{} || static_cast<float>(shortDouble) != value) return value;
    return shortDouble;
}

bool NarrowToFloat(double value, float& out) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two: from here on it rounds to infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (std::isnan(value)) return false;
    if (std::isinf(value)) {
        out = static_cast<float>(value);
        return true;
    }
    double magnitude = std::fabs(value);
    if (magnitude >= kOverflow) return false;
    if (magnitude > kLargest) {
        out = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        return true;
    }
    out = static_cast<float>(value);
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    return ParseWhole(text, out);
}
bool ParseDouble(std::string_view text, double& out) {
    return ParseWhole(text, out);
}
bool ParseInt64(std::string_view text, std::int64_t& out) {
    return ParseWhole(text, out);
}
bool ParseInt(std::string_view text, int& out) {
    return ParseWhole(text, out);
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace engine::NumberText
