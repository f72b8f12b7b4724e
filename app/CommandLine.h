#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace magicshop::app {

enum class AppCommand { Run, Help, SaveShow, SaveReset, Balance };
enum class ConsoleLogLevel { Info, Warning, Error };

// Everything the command line can ask for. Defaults are those of a plain `magicshop`.
struct AppOptions {
    AppCommand command = AppCommand::Run;

    bool headless = false;
    std::optional<double> seconds;        // stop after this much game time
    std::optional<std::int64_t> frames;   // stop after this many frames
    std::optional<double> progressEvery;  // headless: a progress line every this much game time
    double fixedDt = 1.0 / 60.0;          // headless frame delta
    std::uint64_t seed = 1;
    std::string dataDir;  // empty: the platform's persistent data directory
    std::string level;    // empty: the level built into the executable
    std::string report;
    std::string joystickScript;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool mobile = false;
    ConsoleLogLevel logLevel = ConsoleLogLevel::Info;

    // The autopilot plays (--autopilot); --record FILE writes the run's inputs, --replay FILE
    // plays a recording back headless.
    bool autopilot = false;
    bool untilBuilt = false;  // --until-built: end once the whole build queue is built
    std::string record;
    std::string replay;

    // `save show`: an explicit saved file (else the data directory's saved game).
    std::string saveFile;

    // `balance`: its own options, read by the balance command (app/BalanceOptions.h).
    std::vector<std::string> balanceArguments;
};

struct CommandLineResult {
    bool ok = false;
    // One line, without the program name, when not ok.
    std::string error;
    AppOptions options;
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after "=" (`--seconds 5`, `--seconds=5`). `--help` anywhere asks for the usage.
CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);

// The text `--help` prints.
std::string UsageText();

}  // namespace magicshop::app
