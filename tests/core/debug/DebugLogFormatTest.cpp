/*
 * Pins the text format of the debug log piece by piece: the time, an entry and the header. The
 * functions take the time as a std::tm argument, so most expectations are exact strings, and
 * LocalNow, which reads the real clock, is checked against a range instead. The log file's own
 * tests build on the same layout, so a change of format shows up there as well.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "core/debug/DebugLogFormat.h"
#include "tests/core/debug/DebugFixtures.h"

using namespace magicshop;
using namespace magicshop::debug_test;

namespace {

// Takes the year and month as people write them and converts them to what std::tm stores: years
// since 1900 and months from 0. March 2025 becomes 125 and 2.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

}  // namespace

TEST(DebugLogFormat, TimeIsMonthDayYearWithTwoDigitFieldsAndA24HourClock) {
    struct Case {
        std::tm time;
        const char* text;
    };
    // The cases cover padding of one-digit fields, the last second of a year, midnight written as
    // 00 and not 12, and a day smaller than its month, which would reveal swapped fields.
    const Case cases[] = {
        {LocalTime(2025, 3, 7, 14, 5, 9), "03/07/2025 14:05:09"},
        {LocalTime(2024, 12, 31, 23, 59, 59), "12/31/2024 23:59:59"},
        {LocalTime(2000, 1, 1, 0, 0, 0), "01/01/2000 00:00:00"},
        {LocalTime(2031, 11, 2, 9, 30, 0), "11/02/2031 09:30:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatLogTime(c.time), c.text);
}

TEST(DebugLogFormat, LocalNowIsTheCurrentLocalTime) {
    std::time_t before = std::time(nullptr);
    std::tm now = LocalNow();
    std::time_t after = std::time(nullptr);
    // Converting back to seconds allows a comparison with the clock readings on both sides. A
    // range is needed because the second may change between the calls.
    std::time_t read = std::mktime(&now);
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
    EXPECT_TRUE(std::regex_match(FormatLogTime(now), std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")));
}

TEST(DebugLogFormat, EntryIsTimeLevelTextAndStackTraceEachOnItsOwnLine) {
    struct Case {
        engine::LogLevel level;
        const char* name;
    };
    const Case levels[] = {{engine::LogLevel::Error, "Error"},
                           {engine::LogLevel::Assert, "Assert"},
                           {engine::LogLevel::Warning, "Warning"},
                           {engine::LogLevel::Log, "Log"},
                           {engine::LogLevel::Exception, "Exception"}};
    for (const Case& c : levels) {
        // The buffer starts with text of its own to show that the entry is appended and leaves
        // what was there in place.
        std::string buffer = "before";
        AppendLogEntry(buffer, FixedTime(), {"Shelf is full", "at Shelf::Receive\nat Zone::Tick\n", c.level},
                       " ");
        EXPECT_EQ(buffer, std::string("before\n03/07/2025 14:05:09 ") + c.name +
                              "\nShelf is full\nat Shelf::Receive\nat Zone::Tick\n\n");
    }
    // With an empty stack trace there is no line for it: the line break after the text is followed
    // directly by the closing one.
    std::string separated;
    AppendLogEntry(separated, FixedTime(), {"text", "", engine::LogLevel::Log}, " | ");
    EXPECT_EQ(separated, "\n03/07/2025 14:05:09 | Log\ntext\n\n");
}

TEST(DebugLogFormat, HeaderNamesTheAppAndTheTimeAndMarksUnknownValues) {
    AppIdentity identity;
    identity.companyName = "Test Company";
    identity.installerName = "com.example.store";
    identity.version = "1.4.2";
    identity.buildGuid = "5f3a";
    identity.engineVersion = "0.9";
    EXPECT_EQ(FormatLogHeader(identity, FixedTime(), " "),
              "Product=magicshop Company=Test Company Installer=com.example.store Version=1.4.2 Build=5f3a "
              "Engine=0.9 Date=03/07/2025 14:05:09");
    AppIdentity unknown;
    // The product name has a default, as the first header shows, so it must be cleared to get its
    // "-".
    unknown.productName.clear();
    // The separator goes between the fields only; the space inside the date stays a space.
    EXPECT_EQ(FormatLogHeader(unknown, FixedTime(), ";"),
              "Product=-;Company=-;Installer=-;Version=-;Build=-;Engine=-;Date=03/07/2025 14:05:09");
}
