#pragma once
// Process-wide log: one line per message to standard error (and to a log file once one is opened).
// Tests capture messages with LogCapture to check that a misuse was reported.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log final {
public:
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

    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void PushSink(Sink* sink); // innermost sink sees every message; used by LogCapture
    static void PopSink(Sink* sink);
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
