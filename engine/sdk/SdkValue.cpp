/*
 * Turns parameter values and lists into text for the SDK logs, with the list built from the single
 * values and text values passing through the quoting function.
 */
#include "engine/sdk/SdkValue.h"

#include <cstdio>

namespace engine {

std::string QuoteForSdkLog(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8
                // letters, would be negative there and be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out += buffer;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

std::string SdkValueLogText(const SdkValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return QuoteForSdkLog(*text);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    // Only the missing value (monostate) is left here, and its bare null differs from the text
    // "null", which is quoted.
    return "null";
}

std::string SdkParametersLogText(const SdkParameters& parameters) {
    std::string out = "{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) out += ", ";
        out += parameters[i].name;
        out += '=';
        out += SdkValueLogText(parameters[i].value);
    }
    out += '}';
    return out;
}

}  // namespace engine
