/*
 * Turns the argument list into options or one error line. A parser walks the list with a shared
 * index: a request for help is looked for first, a leading save or balance takes its own path, and
 * other arguments go one by one through a table of flags and a table of options with values.
 * Setting the shared error text ends the loops. Rules between options are checked after the whole
 * list is read, so their order on the command line does not matter.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace magicshop::app {
namespace {

constexpr int kMinimumSide = 64;
constexpr int kMaximumSide = 16384;

// Succeeds only when the whole text is a finite number. from_chars stops at the first character it
// cannot use, so "5x" yields 5 but leaves ptr short of end and fails. It also accepts "inf" and
// "nan", which isfinite turns away, so callers can rely on plain comparisons.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The same whole-text rule for integers: "2.5" stops at the point and fails, and a number too
// large for Integer gives an error code. A minus sign is accepted only for signed types. out may
// already be changed when this returns false.
template <typename Integer>
bool ParseInteger(const std::string& text, Integer& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads the command line one argument at a time; the first problem wins.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& arguments) : args_(arguments) {}

    CommandLineResult Run() {
        // Help wins over any mistake, and even in the place of a value: "--report -h" asks for the
        // usage. The other options then keep their defaults.
        for (const auto& a : args_)
            if (a == "--help" || a == "-h") {
                result_.options.command = AppCommand::Help;
                result_.ok = true;
                return result_;
            }
        // Subcommands count only as the first argument. In "--seed 3 save" the word reaches
        // RunOption and is reported as unexpected.
        if (!args_.empty() && args_[0] == "save") return RunSave();
        if (!args_.empty() && args_[0] == "balance") {
            result_.options.command = AppCommand::Balance;
            result_.options.balanceArguments.assign(args_.begin() + 1, args_.end());
            return Finish();
        }
        while (index_ < args_.size() && error_.empty()) RunOption();
        if (error_.empty()) CheckCombinations();
        return Finish();
    }

private:
    // Success means exactly an empty error_. The options go out even on failure, holding what was
    // read before the problem, so ok has to be tested first.
    CommandLineResult Finish() {
        result_.ok = error_.empty();
        result_.error = error_;
        return result_;
    }

    CommandLineResult RunSave() {
        AppOptions& o = result_.options;
        // The size is tested first so that args_[1] is not read for a bare "save"; the message
        // below repeats the test for the same reason.
        if (args_.size() < 2 || (args_[1] != "show" && args_[1] != "reset")) {
            error_ = args_.size() < 2
                         ? "save needs a subcommand: save show [--data-dir DIR | FILE] or save reset [--data-dir DIR]"
                         : "unknown save subcommand \"" + args_[1] + "\" (expected: show or reset)";
            return Finish();
        }
        const bool reset = args_[1] == "reset";
        o.command = reset ? AppCommand::SaveReset : AppCommand::SaveShow;
        const std::string subcommand = "save " + args_[1];
        index_ = 2;
        while (index_ < args_.size() && error_.empty()) {
            std::string name, value;
            bool hasInlineValue = Split(args_[index_], name, value);
            if (name == "--data-dir") {
                if (!TakeValue(name, hasInlineValue, value)) break;
                if (value.empty()) error_ = "--data-dir needs a directory";
                o.dataDir = value;
            } else if (!args_[index_].empty() && args_[index_][0] == '-') {
                error_ = "unknown option " + name + " for " + subcommand;
            } else if (reset) {
                // Only the data directory's own saved game is ever reset.
                error_ = "save reset takes no file, got \"" + args_[index_] + "\" (use --data-dir DIR)";
            } else if (!o.saveFile.empty()) {
                error_ = "save show takes one file, got \"" + o.saveFile + "\" and \"" + args_[index_] + "\"";
            } else {
                o.saveFile = args_[index_++];
            }
        }
        // Checked after the loop, so that both orders of the two are caught. Only save show can
        // have a file by now.
        if (error_.empty() && !o.dataDir.empty() && !o.saveFile.empty())
            error_ = "save show takes either --data-dir DIR or FILE, not both";
        return Finish();
    }

    // "--name=value" gives the value inline.
    static bool Split(const std::string& argument, std::string& name, std::string& value) {
        // Cuts at the first '=', so "--level=a=b" gives "--level" and "a=b". An argument without
        // the leading "--" stays whole, and an error quotes it in full.
        size_t eq = argument.find('=');
        if (argument.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = argument.substr(0, eq);
            value = argument.substr(eq + 1);
            return true;
        }
        name = argument;
        value.clear();
        return false;
    }

    // Moves past the option and its value; false (with the error) when the value is missing.
    bool TakeValue(const std::string& name, bool hasInlineValue, std::string& value) {
        // An inline value counts even when it is empty, so "--level=" does not swallow the next
        // argument; NonEmpty then refuses the empty text.
        ++index_;
        if (hasInlineValue) return true;
        if (index_ >= args_.size()) {
            error_ = name + " needs a value";
            return false;
        }
        // Whatever follows is the value, even with a dash in front: "--seed -5" takes "-5" here
        // and fails in the seed's handler, not as an unknown option.
        value = args_[index_++];
        return true;
    }

    // Handles one option with its value and moves index_ past both. When an option with a value is
    // repeated, the last one wins.
    void RunOption() {
        AppOptions& o = result_.options;
        std::string name, value;
        bool hasInlineValue = Split(args_[index_], name, value);

        using Flag = std::function<void()>;
        // The numbers are positions in the flags array below, which must keep the same order:
        // "--mobile" is 1 and so sets o.mobile. A new flag needs an entry in both.
        static const std::map<std::string, int> kFlags = {{"--headless", 0}, {"--mobile", 1}, {"--autopilot", 2},
                                                            {"--until-built", 3}};
        if (auto flag = kFlags.find(name); flag != kFlags.end()) {
            if (hasInlineValue) {
                error_ = name + " takes no value";
                return;
            }
            bool* flags[] = {&o.headless, &o.mobile, &o.autopilot, &o.untilBuilt};
            *flags[flag->second] = true;
            ++index_;
            return;
        }

        // Built anew on each call, unlike the static table of flags, because the handlers capture
        // this call's name, value and options by reference. TakeValue fills value after the map is
        // built and before a handler runs.
        const std::map<std::string, Flag> valued = {
            {"--seconds", [&] { PositiveSeconds(name, value, o.seconds); }},
            {"--progress-every", [&] { PositiveSeconds(name, value, o.progressEvery); }},
            {"--frames",
             [&] {
                 std::int64_t n = 0;
                 if (!ParseInteger(value, n) || n <= 0)
                     error_ = name + " needs a whole number of frames above 0, got \"" + value + "\"";
                 else
                     o.frames = n;
             }},
            {"--fixed-dt",
             [&] {
                 double dt = 0;
                 if (!ParseDouble(value, dt) || dt <= 0 || dt > 1)
                     error_ = name + " needs seconds above 0 and at most 1, got \"" + value + "\"";
                 else
                     o.fixedDt = dt;
             }},
            {"--seed",
             [&] {
                 // Zero is a valid seed, so no range test follows. The type is unsigned, so a
                 // minus sign is refused, and 18446744073709551616 is one too many. "5x" does
                 // leave 5 in o.seed, but error_ makes the whole result fail.
                 if (!ParseInteger(value, o.seed))
                     error_ =
                         name + " needs a whole number from 0 to 18446744073709551615, got \"" + value + "\"";
             }},
            {"--data-dir", [&] { NonEmpty(name, value, o.dataDir, "a directory"); }},
            {"--level", [&] { NonEmpty(name, value, o.level, "a level file"); }},
            {"--report", [&] { NonEmpty(name, value, o.report, "a file"); }},
            {"--joystick-script", [&] { NonEmpty(name, value, o.joystickScript, "a file"); }},
            {"--screenshot", [&] { NonEmpty(name, value, o.screenshot, "a PNG file"); }},
            {"--record", [&] { NonEmpty(name, value, o.record, "a file"); }},
            {"--replay", [&] { NonEmpty(name, value, o.replay, "a recording file"); }},
            {"--width", [&] { Side(name, value, o.width); }},
            {"--height", [&] { Side(name, value, o.height); }},
            {"--log-level",
             [&] {
                 if (value == "info")
                     o.logLevel = ConsoleLogLevel::Info;
                 else if (value == "warning")
                     o.logLevel = ConsoleLogLevel::Warning;
                 else if (value == "error")
                     o.logLevel = ConsoleLogLevel::Error;
                 else
                     error_ = name + " needs info, warning or error, got \"" + value + "\"";
             }},
        };
        // Looked up before a value is taken, so an unknown option is reported as unknown even when
        // it stands last.
        auto it = valued.find(name);
        if (it == valued.end()) {
            error_ = !name.empty() && name[0] == '-' ? "unknown option " + name
                                                     : "unexpected argument \"" + name + "\"";
            return;
        }
        if (!TakeValue(name, hasInlineValue, value)) return;
        it->second();
    }

    // A refused value leaves out untouched, so an optional that holds a number holds a finite one
    // above 0.
    void PositiveSeconds(const std::string& name, const std::string& value, std::optional<double>& out) {
        double s = 0;
        if (!ParseDouble(value, s) || s <= 0)
            error_ = name + " needs seconds above 0, got \"" + value + "\"";
        else
            out = s;
    }
    // An empty string in the options means "not given", so an explicit "--report=" is refused
    // instead of being quietly ignored.
    void NonEmpty(const std::string& name, const std::string& value, std::string& out, const char* what) {
        if (value.empty())
            error_ = name + " needs " + what;
        else
            out = value;
    }
    void Side(const std::string& name, const std::string& value, int& out) {
        int n = 0;
        if (!ParseInteger(value, n) || n < kMinimumSide || n > kMaximumSide)
            error_ = name + " needs pixels from " + std::to_string(kMinimumSide) + " to " +
                     std::to_string(kMaximumSide) + ", got \"" + value + "\"";
        else
            out = n;
    }

    // The first rule that matches gives the message: with --headless, --replay and --screenshot
    // together, it is the one about --headless. --progress-every passes with --replay, since a
    // replay runs headless anyway.
    void CheckCombinations() {
        AppOptions& o = result_.options;
        if (o.headless && !o.screenshot.empty())
            error_ = "--screenshot needs the window; it cannot be used with --headless";
        else if (!o.replay.empty() && (o.autopilot || !o.joystickScript.empty() || !o.record.empty()))
            error_ = "--replay plays the recorded inputs; it cannot be used with --autopilot, --joystick-script or "
                     "--record";
        else if (!o.replay.empty() && !o.screenshot.empty())
            error_ = "--replay runs headless; it cannot be used with --screenshot";
        else if (!o.headless && o.replay.empty() && o.progressEvery)
            error_ = "--progress-every needs --headless";
        // Set only after the checks. Any earlier, "--replay F --screenshot P" would be refused for
        // a --headless that the user did not type.
        if (error_.empty() && !o.replay.empty()) o.headless = true;
    }

    // A reference, so the list must outlive the parser; ParseCommandLine uses the parser only as a
    // temporary within one expression.
    const std::vector<std::string>& args_;
    size_t index_ = 0;
    std::string error_;
    CommandLineResult result_;
};

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
    return Parser(arguments).Run();
}

std::string UsageText() {
    // A raw string, printed with its quotes and line breaks as typed; the text starts right after
    // the opening bracket to avoid a blank first line. Defaults and limits are written out by
    // hand, so a changed default in AppOptions, such as the 540 x 960 window, has to be changed
    // here too.
    return R"(Usage: magicshop [options]
       magicshop save show [--data-dir DIR | FILE]
       magicshop save reset [--data-dir DIR]
       magicshop balance [--runs N] [--seeds A-B] [--minutes M] [--out DIR] [--jobs J]

Runs the shop in a window (the default) or headless, faster than real time.

Options:
  --headless              no window: step the game on a virtual clock, as fast as the machine allows
  --seconds S             stop after S seconds of game time
  --frames N              stop after N frames
  --progress-every S      headless: print a progress line (game seconds, frames, resident
                          memory) to standard output every S seconds of game time
  --fixed-dt SEC          headless frame delta in seconds (default 0.016667, i.e. 1/60)
  --seed N                seed of the run's random source (default 1)
  --data-dir DIR          persistent data directory (saved game, logs); default
                          $XDG_DATA_HOME/magicshop, else ~/.local/share/magicshop
  --level FILE            level file to load (default: the shop level built into the program)
  --report FILE           write a JSON report of the run at the end
  --joystick-script FILE  drive the joystick from a JSON script:
                            {"steps": [{"duration": 2, "direction": {"x": 0, "y": 1}},
                                       {"duration": 1, "pressed": false}]}
                          ("repeat": true beside "steps" plays it in a loop)
  --screenshot FILE       window mode: write a PNG of the last frame before exit
  --width W --height H    window size in pixels (default 540 x 960, portrait)
  --mobile                emulate a mobile platform for the services
  --autopilot             the bot plays: it walks by the joystick and presses the screen's buttons
  --until-built           end the run once it has built the last station of the queue (or at --seconds)
  --record FILE           write the run's inputs (seed, frame times, stick, presses, pauses) to FILE
  --replay FILE           play a recording back headless, to the same saved game and report
  --log-level LEVEL       info, warning or error (default info)
  --help                  show this text

In the window, drag with the mouse (or a finger) anywhere to move the player, or use WASD or the
arrow keys. F1 or the backquote key (`) shows and hides the developer overlay (on a phone: four
fingers held on the screen). Losing focus or minimising pauses the app (the game is saved), as does closing it.
Without a display, run headless (--headless) or under Xvfb (xvfb-run -a ./scripts/play).

The game is saved in the data directory as vemraconfig.slsy, with the previous save kept as
vemraconfig.slsy.bak; a run that cannot save there fails at once, and one whose last save fails
ends with status 1.

save show prints the saved game of the data directory (or FILE) as indented JSON, and says when
the game would not load it.
save reset sets the data directory's saved game and its backup aside (renamed to
vemraconfig.slsy.reset-N and vemraconfig.slsy.bak.reset-N, never deleted), so that the next start
is a new game. Run it while the game is not running: a running game saves again when paused.

balance plays N autopilot runs of the level in parallel (one process per core), prints the median
and spread of the milestone times and draws the runs into DIR/balance.png and DIR/balance.svg.

Exit status: 0 on success, 2 on a usage error, 1 on a failure at run time.
)";
}

}  // namespace magicshop::app
