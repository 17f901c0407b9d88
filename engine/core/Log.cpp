#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::FILE* file{nullptr};
    bool quiet{false};
    std::vector<Log::Sink*> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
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

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    for (Sink* sink : s.sinks)
        (*sink)(level, message);
    if (!s.quiet) std::fprintf(stderr, "%s: %.*s\n", Prefix(level), int(message.size()), message.data());
    if (s.file) {
        std::fprintf(s.file, "%s: %.*s\n", Prefix(level), int(message.size()), message.data());
        std::fflush(s.file);
    }
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

void Log::PushSink(Sink* sink) {
    State().sinks.push_back(sink);
}

void Log::PopSink(Sink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

LogCapture::LogCapture() {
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
