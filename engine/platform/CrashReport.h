#pragma once
// A short report when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or
// of an uncaught exception: the cause, the version, the arguments, the seed, the frame and a backtrace,
// written to <state dir>/crash-<UTC time>.txt, whose path is printed on standard error. The process then
// dies of the same signal it would have died of without the report, so a parent, a shell or a core dump
// still sees the real cause.
//
// Install prepares everything the report needs. The signal handler itself only formats numbers and calls
// async-signal-safe functions, on a stack of its own, since a stack overflow is one of the crashes it
// reports. Function names in the backtrace need the program's symbols exported (-rdynamic); without them
// the frames are module+offset, which addr2line resolves.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct CrashContext {
    std::string program{"durak"};
    std::string version;
    std::vector<std::string> arguments; // argv, the program's name first
    std::uint64_t seed{0};
    std::filesystem::path stateDir; // where reports go; empty: the report goes to standard error only
};

class CrashReport final {
public:
    static void Install(const CrashContext& context); // once, early; a second call replaces the context
    static void SetFrame(std::uint64_t frame);        // the frame under way; cheap enough for every frame
};

} // namespace engine
