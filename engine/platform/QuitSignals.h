#pragma once
// SIGINT and SIGTERM as a request to stop, the same in every mode (window, offscreen, headless): the
// handler only notes the signal, and the frame loop's owner asks the engine to quit once it sees it, so the
// frame in progress finishes, summaries are printed and temporary files removed as on any other way out.
// A second signal while that is under way ends the process at once, as if no handler were installed.
// SDL installs handlers of its own when it starts; Install after it to take their place.
namespace engine {

class QuitSignals final {
public:
    static void Install();                                           // idempotent
    [[nodiscard]] static int Received();                             // the first signal caught, 0 while none
    [[nodiscard]] static int ExitCode() { return 128 + Received(); } // the shell's convention: 130, 143
};

} // namespace engine
