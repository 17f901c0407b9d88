#pragma once
// Process-wide log: one line per message to standard error (and to a log file once one is opened).
// Tests capture messages with LogCapture to check that a misuse was reported.
//
// Standard error shows information, warnings and errors unless told otherwise (--verbose adds the
// details, --quiet keeps only the errors); the log file takes information and above, and the details
// when they are shown. A run's log file (OpenRunLog) starts afresh, and the files of the runs before it
// are kept under numbered names, the oldest dropped.
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error }; // Debug: the details, for --verbose

class Log final {
public:
    template <class... Args> static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        if (DebugWanted()) Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args> static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);
    static void OpenFile(const std::string& path); // also append every line to this file
    static void SetQuiet(bool quiet);              // stop echoing to standard error (tests, benchmarks)
    static void SetStderrLevel(LogLevel least);    // the least level standard error shows (Info at first)

    static constexpr const char* RUN_LOG_NAME = "durak.log";
    static constexpr int RUN_LOGS_KEPT = 5; // durak.log and durak.log.1 to .4, the runs before
    // Starts this run's log file in dir (which must exist): durak.log.N becomes durak.log.N+1, the oldest
    // is removed, and a new durak.log (readable by its owner only) takes every line from now on. Empty
    // on success, else the reason; the run then logs to standard error alone.
    [[nodiscard]] static std::string OpenRunLog(const std::filesystem::path& dir, int kept = RUN_LOGS_KEPT);
    static void CloseFile();

    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void PushSink(Sink* sink); // innermost sink sees every message; used by LogCapture
    static void PopSink(Sink* sink);

private:
    [[nodiscard]] static bool DebugWanted(); // details are asked for (--verbose), or a sink records everything
};

// Records every message written while it lives.
class LogCapture final {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<Entry>& Entries() const { return _entries; }
    [[nodiscard]] bool Contains(std::string_view fragment) const; // any message holds the fragment
    [[nodiscard]] int Count(LogLevel level) const;

private:
    std::vector<Entry> _entries;
    Log::Sink _sink;
};

} // namespace engine
