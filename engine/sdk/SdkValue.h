#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A parameter value handed to an analytics SDK: missing (null), text, or an integer.
using SdkValue = std::variant<std::monostate, std::string, std::int64_t>;

struct SdkParameter {
    std::string name;
    SdkValue value;
};
using SdkParameters = std::vector<SdkParameter>;

// How the SDK logs write values: null, "quoted text", or the integer in decimal.
std::string SdkValueLogText(const SdkValue& value);
// {name="text", count=3, other=null}, in the given order.
std::string SdkParametersLogText(const SdkParameters& parameters);
// The text in double quotes, with ", \ and control characters escaped (\n, \t, \u00XX), so that
// one SDK call is always one line of its log.
std::string QuoteForSdkLog(std::string_view text);

}  // namespace engine
