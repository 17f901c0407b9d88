/*
 * Hands each message to the registered sinks, then to standard error and the open log file, which
 * apply level tests of their own. One function-local state holds the file, the settings and the
 * sink list for all the static methods. Sinks are borrowed pointers: whoever pushes one must pop
 * it before it dies, as LogCapture does in its constructor and destructor.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

struct LogState {
    std::FILE* file{nullptr};
    bool quiet{false};
    LogLevel stderrLevel{LogLevel::Info};
    std::vector<Log::Sink*> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "detail";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "";
}

} // namespace

// Sinks come first and ignore both the quiet flag and the levels. A sink must not push or pop
// sinks while it is being called, since that would change the list under this loop.
void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    for (Sink* sink : s.sinks)
        (*sink)(level, message);
    if (!s.quiet && level >= s.stderrLevel)
        std::fprintf(stderr, "%s: %.*s\n", Prefix(level), int(message.size()), message.data());
    // The file has the information at least, and the details when standard error shows them.
    if (s.file && (level >= LogLevel::Info || s.stderrLevel == LogLevel::Debug)) {
        std::fprintf(s.file, "%s: %.*s\n", Prefix(level), int(message.size()), message.data());
        // Flushed after each line, so the last messages before a crash are not left in the
        // stream's buffer.
        std::fflush(s.file);
    }
}

// If the open fails, the file is null and Write skips it.
void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

void Log::SetStderrLevel(LogLevel least) {
    State().stderrLevel = least;
}

// Lets Debug skip the formatting when nobody would receive the text. An open file alone does not
// count, because it takes details only when standard error does.
bool Log::DebugWanted() {
    const LogState& s = State();
    return !s.sinks.empty() || s.stderrLevel == LogLevel::Debug;
}

std::string Log::OpenRunLog(const std::filesystem::path& dir, int kept) {
    namespace fs = std::filesystem;
    const fs::path current = dir / RUN_LOG_NAME;
    auto numbered = [&](int n) { return fs::path(current.string() + "." + std::to_string(n)); };
    std::error_code ec;
    // With kept = 5, .4 is removed, then .3 becomes .4, .2 becomes .3, .1 becomes .2 and the
    // current log becomes .1. Counting down frees each name before the next rename needs it. With
    // kept = 1 the loop does not run and the current log is deleted.
    fs::remove(numbered(std::max(1, kept - 1)), ec);
    for (int n = kept - 2; n >= 1; --n)
        fs::rename(numbered(n), numbered(n + 1), ec); // a gap in the numbers is no error
    if (kept > 1)
        fs::rename(current, numbered(1), ec);
    else
        fs::remove(current, ec);
    // The mode 0600 takes effect only when the file is created, so the old log has to be out of
    // the way by now.
    const int fd = ::open(current.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fmt::format("cannot write the log {}: {}", current.string(), std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "w");
    // A failed fdopen does not take over the descriptor, so it is closed by hand.
    if (!file) {
        ::close(fd);
        return fmt::format("cannot write the log {}", current.string());
    }
    LogState& s = State();
    // An earlier file is let go only here, so both failures above leave it in use.
    if (s.file) std::fclose(s.file);
    s.file = file;
    return {};
}

void Log::CloseFile() {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::PushSink(Sink* sink) {
    State().sinks.push_back(sink);
}

// Removes by address, so captures may end in any order.
void Log::PopSink(Sink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

LogCapture::LogCapture() {
    // The lambda holds this and the log holds the address of _sink, so a capture has to stay where
    // it was built.
    _sink = [this](LogLevel level, std::string_view text) { _entries.push_back({level, std::string(text)}); };
    Log::PushSink(&_sink);
}

LogCapture::~LogCapture() {
    Log::PopSink(&_sink);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return int(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.level == level; }));
}

} // namespace engine
