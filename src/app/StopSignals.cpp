#include "app/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace app {
namespace {

// A signal handler may portably write an object of this type; nothing here resets it to 0.
volatile std::sig_atomic_t Pending = 0;

extern "C" void RememberSignal(int signal) {
    Pending = signal;
}

} // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = RememberSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // blocking reads go on; the loop checks between frames
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // Past a file-size limit a write fails with EFBIG instead of killing the game: the save
    // that hit it fails and is tried again, the game goes on.
    std::signal(SIGXFSZ, SIG_IGN);
}

int StopSignals::Received() {
    return Pending;
}

const char* StopSignals::Name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace app
