#pragma once
#include <cstdint>
#include <string>

#include "core/collections/OrderedMap.h"
#include "engine/sdk/SdkValue.h"

namespace magicshop {

// One parameter value of an analytics event: missing (null), text or an integer.
class AnalyticsValue {
public:
    AnalyticsValue() = default;
    AnalyticsValue(std::string text) : value_(std::move(text)) {}
    AnalyticsValue(const char* text) : value_(std::string(text)) {}
    AnalyticsValue(std::int64_t number) : value_(number) {}
    AnalyticsValue(int number) : value_(std::int64_t{number}) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    // The value's text form: the text itself, the integer in plain decimal, empty for null.
    std::string ToText() const;
    // As the SDKs take it, unchanged.
    const engine::SdkValue& SdkValue() const { return value_; }

    bool operator==(const AnalyticsValue&) const = default;

private:
    engine::SdkValue value_;
};

// An event's parameters, in the order they were added (the order they are sent and logged in).
using AnalyticsDictionary = OrderedMap<std::string, AnalyticsValue>;

}  // namespace magicshop
