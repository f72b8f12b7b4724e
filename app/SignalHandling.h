#pragma once

namespace magicshop::app {

// SIGINT and SIGTERM ask the run to end the way a phone ends an app: the frame loops see the
// request, raise app pause (the game is saved) and then quit, and the program exits normally.
class SignalHandling {
public:
    static void Install();
    static bool StopRequested();
    // The signal that asked, or 0.
    static int StopSignal();
    // Forgets a request (tests run several sessions in one process).
    static void Reset();
};

}  // namespace magicshop::app
