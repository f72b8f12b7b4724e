#include "app/SignalHandling.h"

#include <csignal>

namespace magicshop::app {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

void SignalHandling::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted sleeps and waits return early, so the loops notice at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool SignalHandling::StopRequested() {
    return stopSignal != 0;
}

int SignalHandling::StopSignal() {
    return stopSignal;
}

void SignalHandling::Reset() {
    stopSignal = 0;
}

}  // namespace magicshop::app
