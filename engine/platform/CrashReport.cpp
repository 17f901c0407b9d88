#include "engine/platform/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>

namespace engine {
namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t HEADER_BYTES = 8192;
constexpr std::size_t PATH_BYTES = 4096;
constexpr int BACKTRACE_FRAMES = 64;

// Everything below is written by Install and only read by the handlers, which may not allocate.
char s_header[HEADER_BYTES]; // "version: ...\narguments: ...\nseed: ...\n"
std::size_t s_headerLength = 0;
char s_program[64] = "durak";
char s_dir[PATH_BYTES]; // where reports go; empty: standard error only
std::atomic<std::uint64_t> s_frame{0};
volatile sig_atomic_t s_reporting = 0; // a report is being written: a second crash does not start another
alignas(16) char s_signalStack[64 * 1024];

// Text built in a fixed buffer, for the handler: no allocation, no locale, nothing but copying.
class Text final {
public:
    void Add(const char* text) { Add(text, std::strlen(text)); }
    void Add(const char* text, std::size_t length) {
        for (std::size_t i = 0; i < length && _length + 1 < sizeof _bytes; ++i)
            _bytes[_length++] = text[i];
        _bytes[_length] = '\0';
    }
    void Add(std::uint64_t number, int minDigits = 1) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + number % 10);
            number /= 10;
        } while (number != 0 && n < 24);
        while (n < minDigits && n < 24)
            digits[n++] = '0';
        while (n > 0)
            Add(&digits[--n], 1);
    }
    [[nodiscard]] const char* Data() const { return _bytes; }
    [[nodiscard]] std::size_t Length() const { return _length; }
    void Clear() {
        _length = 0;
        _bytes[0] = '\0';
    }

private:
    char _bytes[PATH_BYTES + 256] = {};
    std::size_t _length = 0;
};

void WriteAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= std::size_t(n);
    }
}

void WriteText(int fd, const Text& text) {
    WriteAll(fd, text.Data(), text.Length());
}

// UTC calendar fields from seconds since 1970, by arithmetic alone (gmtime is not safe in a handler).
struct Civil {
    std::uint64_t year, month, day, hour, minute, second;
};
Civil ToCivil(std::time_t seconds) {
    const std::int64_t s = seconds < 0 ? 0 : std::int64_t(seconds);
    std::int64_t days = s / 86400;
    const std::int64_t rest = s % 86400;
    // Days to a date in the proleptic Gregorian calendar (H. Hinnant's civil_from_days).
    days += 719468;
    const std::int64_t era = days / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    return {std::uint64_t(y),
            std::uint64_t(m),
            std::uint64_t(d),
            std::uint64_t(rest / 3600),
            std::uint64_t(rest % 3600 / 60),
            std::uint64_t(rest % 60)};
}

// "20240501-120000" for a file name, "2024-05-01 12:00:00" for people.
void AddTime(Text& text, const Civil& when, bool forFileName) {
    text.Add(when.year, 4);
    if (!forFileName) text.Add("-");
    text.Add(when.month, 2);
    if (!forFileName) text.Add("-");
    text.Add(when.day, 2);
    text.Add(forFileName ? "-" : " ");
    text.Add(when.hour, 2);
    if (!forFileName) text.Add(":");
    text.Add(when.minute, 2);
    if (!forFileName) text.Add(":");
    text.Add(when.second, 2);
}

// Creates the report directory and its missing parents, owner only, as the other state files are.
void MakeDirectories() {
    char prefix[PATH_BYTES];
    const std::size_t length = std::strlen(s_dir);
    for (std::size_t i = 1; i <= length; ++i) {
        if (i < length && s_dir[i] != '/') continue;
        std::memcpy(prefix, s_dir, i);
        prefix[i] = '\0';
        mkdir(prefix, 0700);
    }
}

// Opens <dir>/crash-<stamp>.txt, or -2, -3, ... when two crashes fall in one second; -1 when none can be.
int OpenReport(const Civil& when, Text& path) {
    if (s_dir[0] == '\0') return -1;
    MakeDirectories();
    for (std::uint64_t n = 1; n < 100; ++n) {
        path.Clear();
        path.Add(s_dir);
        path.Add("/crash-");
        AddTime(path, when, true);
        if (n > 1) {
            path.Add("-");
            path.Add(n);
        }
        path.Add(".txt");
        const int fd = open(path.Data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void WriteReport(const char* cause, const char* detail) {
    const Civil when = ToCivil(std::time(nullptr));
    Text path;
    const int file = OpenReport(when, path);
    const int out = file >= 0 ? file : STDERR_FILENO;

    Text text;
    text.Add(s_program);
    text.Add(" crashed: ");
    text.Add(cause);
    if (detail) text.Add(detail);
    text.Add("\n");
    WriteText(out, text);
    WriteAll(out, s_header, s_headerLength);
    text.Clear();
    const std::uint64_t frame = s_frame.load(std::memory_order_relaxed);
    text.Add("frame: ");
    text.Add(frame);
    if (frame == 0) text.Add(" (before the first frame)");
    text.Add("\ntime: ");
    AddTime(text, when, false);
    text.Add(" UTC\n\nbacktrace:\n");
    WriteText(out, text);
    void* frames[BACKTRACE_FRAMES];
    backtrace_symbols_fd(frames, backtrace(frames, BACKTRACE_FRAMES), out);

    text.Clear();
    text.Add(s_program);
    text.Add(" crashed: ");
    text.Add(cause);
    if (detail) text.Add(detail);
    if (file >= 0) {
        close(file);
        text.Add("; a report is in ");
        text.Add(path.Data());
    } else {
        text.Add("; no report file could be written");
        if (s_dir[0] != '\0') {
            text.Add(" in ");
            text.Add(s_dir);
        }
    }
    text.Add("\n");
    WriteText(STDERR_FILENO, text);
}

const char* CauseOf(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (aborted)";
    default:
        return "a fatal signal";
    }
}

void DefaultAction(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
}

void OnFatalSignal(int signal, siginfo_t*, void*) {
    if (!s_reporting) {
        s_reporting = 1;
        WriteReport(CauseOf(signal), nullptr);
    }
    // Die of the same signal: pending until this handler returns, or raised again by the faulting
    // instruction, now with the default action.
    DefaultAction(signal);
    raise(signal);
}

[[noreturn]] void OnTerminate() {
    static char what[512];
    const char* detail = "";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            std::strncpy(what, e.what(), sizeof what - 1);
            detail = what;
        } catch (...) {
            detail = "(not a std::exception)";
        }
    } else {
        detail = "(std::terminate without an exception)";
    }
    if (!s_reporting) {
        s_reporting = 1;
        WriteReport("uncaught exception: ", detail);
    }
    DefaultAction(SIGABRT); // the report is written; abort must not write a second one
    std::abort();
}

// An argument as a shell would need it: bare when it is plain, else in single quotes.
std::string Quoted(const std::string& argument) {
    const bool plain =
        !argument.empty() && argument.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                        "0123456789-_./=:,+@%") == std::string::npos;
    if (plain) return argument;
    std::string quoted = "'";
    for (const char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

void CrashReport::Install(const CrashContext& context) {
    std::string header = "version: " + context.version + "\narguments:";
    for (const std::string& argument : context.arguments)
        header += " " + Quoted(argument);
    header += "\nseed: " + std::to_string(context.seed) + "\n";
    if (header.size() > HEADER_BYTES) header = header.substr(0, HEADER_BYTES - 5) + "...\n";
    std::memcpy(s_header, header.data(), header.size());
    s_headerLength = header.size();
    std::strncpy(s_program, context.program.c_str(), sizeof s_program - 1);
    const std::string dir = context.stateDir.string();
    s_dir[0] = '\0';
    if (dir.size() < PATH_BYTES - 64) std::memcpy(s_dir, dir.c_str(), dir.size() + 1);

    // backtrace() loads the unwinder on its first call, which allocates: do that now, not in the handler.
    void* warmUp[1];
    static_cast<void>(backtrace(warmUp, 1));

    stack_t stack{};
    stack.ss_sp = s_signalStack;
    stack.ss_size = sizeof s_signalStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int signal : FATAL_SIGNALS)
        sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
}

void CrashReport::SetFrame(std::uint64_t frame) {
    s_frame.store(frame, std::memory_order_relaxed);
}

} // namespace engine
