// magicshop: the game in a window or headless, and its command-line tools.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Balance.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/OutputPaths.h"
#include "app/SaveReset.h"
#include "app/SaveShow.h"
#include "app/SignalHandling.h"
#include "app/WindowRunner.h"

// Turns the command line into one action and its exit status. A line that does not parse ends with
// 2 and a failed output path check with 1, both explained on standard error; otherwise the chosen
// tool or runner supplies the status, apart from help, which returns 0. Only the run command
// leaves the switch and reaches the path check.
int main(int argc, char** argv) {
    using namespace magicshop::app;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(arguments);
    if (!parsed.ok) {
        std::fprintf(stderr, "magicshop: %s (see magicshop --help)\n", parsed.error.c_str());
        return 2;
    }
    const AppOptions& options = parsed.options;
    switch (options.command) {
        case AppCommand::Help:
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        case AppCommand::SaveShow:
            return RunSaveShow(options, std::cout, std::cerr);
        case AppCommand::SaveReset:
            return RunSaveReset(options, std::cout, std::cerr);
        case AppCommand::Balance:
            SignalHandling::Install();
            // On Linux this path names the executable now running, whatever directory or name it
            // was started by.
            return RunBalance(options, "/proc/self/exe");
        case AppCommand::Run:
            break;
    }
    std::string error;
    if (!CheckOutputPaths(options, error)) {
        std::fprintf(stderr, "magicshop: %s\n", error.c_str());
        return 1;
    }
    SignalHandling::Install();
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
