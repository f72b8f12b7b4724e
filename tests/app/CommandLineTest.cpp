/*
 * Hands argument lists, without the program's own name, straight to the parser and checks the
 * options or the error text it returns. Cases that should parse mostly go through a helper that
 * expects success and passes on just the options. Cases that should fail are rows of a table, each
 * compared with the full wording of its message. No process is started and no window opens, so
 * exit statuses and output streams play no part.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using magicshop::app::AppCommand;
using magicshop::app::AppOptions;
using magicshop::app::ConsoleLogLevel;
using magicshop::app::ParseCommandLine;

// A failed parse marks the test as failed with the parser's own message but still returns the
// options, since GoogleTest's fatal ASSERT macros cannot be used in a function that returns a
// value.
AppOptions Parse(std::vector<std::string> args) {
    auto result = ParseCommandLine(args);
    EXPECT_TRUE(result.ok) << result.error;
    return result.options;
}

TEST(CommandLine, NoArgumentsRunTheWindowWithTheDefaults) {
    AppOptions o = Parse({});
    EXPECT_EQ(o.command, AppCommand::Run);
    EXPECT_FALSE(o.headless);
    // An unset limit is told apart from a zero one: these two test as false here and are
    // dereferenced where an option has set them.
    EXPECT_FALSE(o.seconds);
    EXPECT_FALSE(o.frames);
    EXPECT_DOUBLE_EQ(o.fixedDt, 1.0 / 60.0);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_FALSE(o.mobile);
    EXPECT_EQ(o.logLevel, ConsoleLogLevel::Info);
    EXPECT_TRUE(o.level.empty());
}

TEST(CommandLine, EveryOptionReachesItsSetting) {
    AppOptions o = Parse({"--headless",
                          "--seconds",
                          "12.5",
                          "--frames",
                          "300",
                          "--fixed-dt",
                          "0.02",
                          "--seed",
                          "18446744073709551615",
                          "--data-dir",
                          "/tmp/d",
                          "--level",
                          "l.json",
                          "--report",
                          "r.json",
                          "--joystick-script",
                          "s.json",
                          "--width",
                          "320",
                          "--height",
                          "480",
                          "--mobile",
                          "--log-level",
                          "warning"});
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
    EXPECT_EQ(*o.frames, 300);
    EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
    // The largest unsigned 64-bit number, 2^64 - 1. A parser that went through a signed integer or
    // a double on the way could not return it exactly.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.level, "l.json");
    EXPECT_EQ(o.report, "r.json");
    EXPECT_EQ(o.joystickScript, "s.json");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 480);
    EXPECT_TRUE(o.mobile);
    EXPECT_EQ(o.logLevel, ConsoleLogLevel::Warning);
}

TEST(CommandLine, ValuesMayFollowAnEqualsSign) {
    // Option and value share one argument here: "--seconds=3" must be cut at the sign into the
    // name and the text "3", and then be read as the two-argument form is.
    AppOptions o = Parse({"--seconds=3", "--screenshot=shot.png", "--log-level=error"});
    EXPECT_DOUBLE_EQ(*o.seconds, 3);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.logLevel, ConsoleLogLevel::Error);
}

TEST(CommandLine, HelpWinsWherever) {
    // The last row matters most: "--bogus" alone is an error in the table below, yet a help
    // request after it still gives a successful parse. So an unknown option may not end the parse
    // before the remaining arguments have been searched for help.
    for (auto args :
         std::vector<std::vector<std::string>>{{"--help"}, {"--headless", "-h"}, {"--bogus", "--help"}}) {
        auto result = ParseCommandLine(args);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.options.command, AppCommand::Help);
    }
}

TEST(CommandLine, SaveShowTakesADirectoryOrAFile) {
    // With neither a directory nor a file given, both stay empty, and picking a default place is
    // left to whoever uses the options.
    AppOptions plain = Parse({"save", "show"});
    EXPECT_EQ(plain.command, AppCommand::SaveShow);
    EXPECT_TRUE(plain.dataDir.empty());
    EXPECT_TRUE(plain.saveFile.empty());
    EXPECT_EQ(Parse({"save", "show", "--data-dir", "d"}).dataDir, "d");
    // The bare word after the subcommand lands in saveFile, not in dataDir. The two are
    // alternatives, and the table below has the row that refuses both together.
    EXPECT_EQ(Parse({"save", "show", "f.slsy"}).saveFile, "f.slsy");
    AppOptions reset = Parse({"save", "reset", "--data-dir=d"});
    EXPECT_EQ(reset.command, AppCommand::SaveReset);
    EXPECT_EQ(reset.dataDir, "d");
    EXPECT_EQ(Parse({"save", "reset"}).command, AppCommand::SaveReset);
}

// One row of the table: the arguments and the complete message expected for them, so rewording a
// message in the parser means editing its row here.
struct BadLine {
    std::vector<std::string> args;
    std::string error;
};

// Adds nothing to the GoogleTest base but a name for the suite; each row then runs and is reported
// as a test of its own.
class CommandLineErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineErrors, AreOneLineNamingTheProblem) {
    auto result = ParseCommandLine(GetParam().args);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, GetParam().error);
    // This guards the table as well: a row whose expected text itself held a line break would pass
    // the comparison above and fail here.
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
}

// Many rows sit at or just past a limit: 0 for values that must be above 0, and
// 18446744073709551616, one more than the largest seed. "inf" is refused although common number
// conversions accept it. An empty value, as in "--data-dir=", gets another message than a value
// left out altogether. The save rows show that each subcommand accepts its own few options and
// names itself when it refuses one.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    ::testing::Values(
        BadLine{{"--bogus"}, "unknown option --bogus"}, BadLine{{"stray"}, "unexpected argument \"stray\""},
        BadLine{{"--seconds"}, "--seconds needs a value"},
        BadLine{{"--seconds", "0"}, "--seconds needs seconds above 0, got \"0\""},
        BadLine{{"--seconds", "-1"}, "--seconds needs seconds above 0, got \"-1\""},
        BadLine{{"--seconds", "ten"}, "--seconds needs seconds above 0, got \"ten\""},
        BadLine{{"--seconds", "inf"}, "--seconds needs seconds above 0, got \"inf\""},
        BadLine{{"--frames", "1.5"}, "--frames needs a whole number of frames above 0, got \"1.5\""},
        BadLine{{"--frames", "0"}, "--frames needs a whole number of frames above 0, got \"0\""},
        BadLine{{"--fixed-dt", "0"}, "--fixed-dt needs seconds above 0 and at most 1, got \"0\""},
        BadLine{{"--fixed-dt", "2"}, "--fixed-dt needs seconds above 0 and at most 1, got \"2\""},
        BadLine{{"--seed", "-3"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"-3\""},
        BadLine{{"--seed", "18446744073709551616"},
                "--seed needs a whole number from 0 to 18446744073709551615, got \"18446744073709551616\""},
        BadLine{{"--width", "10"}, "--width needs pixels from 64 to 16384, got \"10\""},
        BadLine{{"--height", "tall"}, "--height needs pixels from 64 to 16384, got \"tall\""},
        BadLine{{"--log-level", "debug"}, "--log-level needs info, warning or error, got \"debug\""},
        BadLine{{"--data-dir="}, "--data-dir needs a directory"},
        BadLine{{"--headless=yes"}, "--headless takes no value"},
        BadLine{{"--headless", "--screenshot", "s.png"},
                "--screenshot needs the window; it cannot be used with --headless"},
        BadLine{{"save"},
                "save needs a subcommand: save show [--data-dir DIR | FILE] or save reset [--data-dir DIR]"},
        BadLine{{"save", "list"}, "unknown save subcommand \"list\" (expected: show or reset)"},
        BadLine{{"save", "reset", "f.slsy"}, "save reset takes no file, got \"f.slsy\" (use --data-dir DIR)"},
        BadLine{{"save", "reset", "--frames", "1"}, "unknown option --frames for save reset"},
        BadLine{{"save", "show", "a", "b"}, "save show takes one file, got \"a\" and \"b\""},
        BadLine{{"save", "show", "--data-dir", "d", "f"},
                "save show takes either --data-dir DIR or FILE, not both"},
        BadLine{{"save", "show", "--seed", "1"}, "unknown option --seed for save show"}));

TEST(CommandLine, UsageNamesEveryOption) {
    std::string usage = magicshop::app::UsageText();
    // Looks for the names alone, so the wording and layout of the help may change freely. A
    // missing name is printed with the failure.
    for (const char* option : {"--headless", "--seconds", "--frames", "--fixed-dt", "--seed", "--data-dir",
                               "--level", "--report", "--joystick-script", "--screenshot", "--width",
                               "--height", "--mobile", "--log-level", "--help", "save show", "save reset",
                               "~/.local/share/magicshop"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
