#include "engine/platform/QuitSignals.h"

#include <signal.h>

namespace engine {
namespace {

volatile sig_atomic_t s_received = 0;

void OnSignal(int signal) {
    if (s_received != 0) {
        // Asked twice: whatever holds the first request up, stop now, with the signal's own exit status.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
        return;
    }
    s_received = signal;
}

} // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a read or write in progress carries on instead of failing with EINTR
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignals::Received() {
    return s_received;
}

} // namespace engine
