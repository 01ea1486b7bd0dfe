#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a request to stop: the frame loop sees it, saves the
// game and ends normally instead of dying with the player's last choices unsaved. A write past
// the file-size limit (SIGXFSZ) fails instead of ending the program.

namespace app {

class StopSignals {
public:
    // Installs the handlers; call before anything else (a window library) takes the signals.
    static void Install();
    // The signal that asked the program to stop; 0 while none has.
    static int Received();
    // "SIGTERM" and so on, for messages.
    static const char* Name(int signal);
};

} // namespace app
