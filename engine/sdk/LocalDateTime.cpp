/*
 * Converts between calendar fields, a fixed 19-character text and one signed count of seconds on a
 * calendar without time zone. TryParse and MachineNow both end in FromCivil, which checks nothing
 * itself, so its callers must pass fields that form a real date.
 */
#include "engine/sdk/LocalDateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

LocalDateTime LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                   std::chrono::day{static_cast<unsigned>(day)}};
    std::int64_t days = date.time_since_epoch().count();
    // Every day counts 86400 seconds: 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
    return LocalDateTime(days * 86400 + std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second);
}

bool LocalDateTime::TryParse(std::string_view text, LocalDateTime& out) {
    if (text.size() != 19) return false;
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // Digits must stand exactly where the pattern has 'd'; the next test compares separators,
        // so "2024-05-01T14:00:00" fails at index 10.
        if ((kPattern[i] == 'd') != digit) return false;
        if (!digit && text[i] != kPattern[i]) return false;
    }
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
    // ok() knows month lengths and leap years, so 2023-02-29 is refused. `out` is untouched on
    // failure.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return false;
    out = FromCivil(year, month, day, hour, minute, second);
    return true;
}

LocalDateTime LocalDateTime::MachineNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

std::string LocalDateTime::ToString() const {
    using namespace std::chrono;
    std::int64_t days = seconds_ / 86400;
    std::int64_t rest = seconds_ % 86400;
    // Division truncates toward zero, so -1 gives day 0 and rest -1; this turns it into day -1 and
    // rest 86399, printed as 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    year_month_day date{sys_days{std::chrono::days{days}}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return text;
}

}  // namespace engine
