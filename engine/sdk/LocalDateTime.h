#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A date and time as the device shows it (local, without time zone), to the second.
class LocalDateTime {
public:
    LocalDateTime() = default;

    // From calendar fields; month 1-12, day 1-31, hour 0-23.
    static LocalDateTime FromCivil(int year, int month, int day, int hour, int minute, int second);
    // "yyyy-MM-dd HH:mm:ss" (ToString's form); false for anything else.
    static bool TryParse(std::string_view text, LocalDateTime& out);
    // The machine's current local date and time.
    static LocalDateTime MachineNow();

    LocalDateTime AddSeconds(std::int64_t seconds) const { return LocalDateTime(seconds_ + seconds); }
    LocalDateTime AddHours(int hours) const { return AddSeconds(std::int64_t{hours} * 3600); }
    // Seconds from `earlier` to this one.
    std::int64_t SecondsSince(const LocalDateTime& earlier) const { return seconds_ - earlier.seconds_; }

    // "2024-05-01 14:00:00": the platform's default date and time form.
    std::string ToString() const;

    auto operator<=>(const LocalDateTime&) const = default;

private:
    explicit LocalDateTime(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t seconds_ = 0;  // since 1970-01-01 00:00:00 on the same local calendar
};

}  // namespace engine
